file(REMOVE_RECURSE
  "CMakeFiles/kaarto.dir/src/shell/main.cpp.o"
  "CMakeFiles/kaarto.dir/src/shell/main.cpp.o.d"
  "run/kaarto"
  "run/kaarto.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/kaarto.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
