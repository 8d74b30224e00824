
# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/kaarto_assets.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
