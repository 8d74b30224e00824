
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/combat/ammukset.cpp" "CMakeFiles/kaarto_core.dir/src/combat/ammukset.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/combat/ammukset.cpp.o.d"
  "/work/main/src/combat/osumat.cpp" "CMakeFiles/kaarto_core.dir/src/combat/osumat.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/combat/osumat.cpp.o.d"
  "/work/main/src/combat/pampula.cpp" "CMakeFiles/kaarto_core.dir/src/combat/pampula.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/combat/pampula.cpp.o.d"
  "/work/main/src/combat/tormays.cpp" "CMakeFiles/kaarto_core.dir/src/combat/tormays.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/combat/tormays.cpp.o.d"
  "/work/main/src/damage/energiat.cpp" "CMakeFiles/kaarto_core.dir/src/damage/energiat.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/damage/energiat.cpp.o.d"
  "/work/main/src/damage/laskuvarjo.cpp" "CMakeFiles/kaarto_core.dir/src/damage/laskuvarjo.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/damage/laskuvarjo.cpp.o.d"
  "/work/main/src/damage/palkit.cpp" "CMakeFiles/kaarto_core.dir/src/damage/palkit.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/damage/palkit.cpp.o.d"
  "/work/main/src/damage/pisteet.cpp" "CMakeFiles/kaarto_core.dir/src/damage/pisteet.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/damage/pisteet.cpp.o.d"
  "/work/main/src/damage/tuhoutuu.cpp" "CMakeFiles/kaarto_core.dir/src/damage/tuhoutuu.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/damage/tuhoutuu.cpp.o.d"
  "/work/main/src/match/ohjaus.cpp" "CMakeFiles/kaarto_core.dir/src/match/ohjaus.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/match/ohjaus.cpp.o.d"
  "/work/main/src/match/peli.cpp" "CMakeFiles/kaarto_core.dir/src/match/peli.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/match/peli.cpp.o.d"
  "/work/main/src/match/piirtokoneet.cpp" "CMakeFiles/kaarto_core.dir/src/match/piirtokoneet.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/match/piirtokoneet.cpp.o.d"
  "/work/main/src/platform/platform.cpp" "CMakeFiles/kaarto_core.dir/src/platform/platform.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/platform/platform.cpp.o.d"
  "/work/main/src/scenery/pilvet.cpp" "CMakeFiles/kaarto_core.dir/src/scenery/pilvet.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/scenery/pilvet.cpp.o.d"
  "/work/main/src/scenery/puut.cpp" "CMakeFiles/kaarto_core.dir/src/scenery/puut.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/scenery/puut.cpp.o.d"
  "/work/main/src/settings/asetukset.cpp" "CMakeFiles/kaarto_core.dir/src/settings/asetukset.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/settings/asetukset.cpp.o.d"
  "/work/main/src/settings/peliaset.cpp" "CMakeFiles/kaarto_core.dir/src/settings/peliaset.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/settings/peliaset.cpp.o.d"
  "/work/main/src/settings/tekstit.cpp" "CMakeFiles/kaarto_core.dir/src/settings/tekstit.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/settings/tekstit.cpp.o.d"
  "/work/main/src/settings/tiedosto.cpp" "CMakeFiles/kaarto_core.dir/src/settings/tiedosto.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/settings/tiedosto.cpp.o.d"
  "/work/main/src/shell/kaynnistys.cpp" "CMakeFiles/kaarto_core.dir/src/shell/kaynnistys.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/shell/kaynnistys.cpp.o.d"
  "/work/main/src/shell/tarkistus.cpp" "CMakeFiles/kaarto_core.dir/src/shell/tarkistus.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/shell/tarkistus.cpp.o.d"
  "/work/main/src/shell/valikko.cpp" "CMakeFiles/kaarto_core.dir/src/shell/valikko.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/shell/valikko.cpp.o.d"
  "/work/main/src/state/state.cpp" "CMakeFiles/kaarto_core.dir/src/state/state.cpp.o" "gcc" "CMakeFiles/kaarto_core.dir/src/state/state.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
