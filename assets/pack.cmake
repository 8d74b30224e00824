# Packs the staged objects into sk.dat in the manifest's (index) order, and
# makes patches.dat from the freepats instruments the tune uses.
# Variables: STAGE (staging folder), OUT (run folder), DAT, PAT2DAT, FREEPATS_CFG.

file(STRINGS ${STAGE}/manifest.txt rivit)
list(LENGTH rivit n)
if(NOT n EQUAL 127)
  message(FATAL_ERROR "manifest has ${n} objects, 127 expected")
endif()

# dat adds files in the order given (-n0) and appends to an existing file, so
# consecutive objects of one type go in one call and the order stays the index order.
set(work ${STAGE}/sk.dat)
file(REMOVE ${work})
set(ryhma "")
set(ryhman_tyyppi "")
function(lisaa tyyppi tiedostot)
  execute_process(COMMAND ${DAT} -n0 -bpp 8 -c0 ${work} -a -t ${tyyppi} ${tiedostot}
                  WORKING_DIRECTORY ${STAGE} INPUT_FILE /dev/null
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out MATCHES "Error")
    message(FATAL_ERROR "dat failed on ${tiedostot}:\n${out}")
  endif()
endfunction()
foreach(rivi IN LISTS rivit)
  string(REPLACE " " ";" osat "${rivi}")
  list(GET osat 1 tyyppi)
  list(GET osat 2 tiedosto)
  if(NOT tyyppi STREQUAL ryhman_tyyppi AND ryhma)
    lisaa(${ryhman_tyyppi} "${ryhma}")
    set(ryhma "")
  endif()
  set(ryhman_tyyppi ${tyyppi})
  list(APPEND ryhma ${tiedosto})
endforeach()
lisaa(${ryhman_tyyppi} "${ryhma}")

# Strip the grabber's dates and source paths and compress the whole file.
execute_process(COMMAND ${DAT} -s1 -c2 ${work} INPUT_FILE /dev/null RESULT_VARIABLE rc
                OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dat could not finish sk.dat")
endif()
configure_file(${work} ${OUT}/sk.dat COPYONLY)

# pat2dat reads patch paths relative to the cfg and ignores its dir line: give it
# an index beside links to the instrument folders. Its index format counts the
# programs from 1 and lists the drum kit as a multipatch over patches 129-256 with
# one line per note, so the freepats index (programs from 0) is rewritten.
file(STRINGS ${FREEPATS_CFG} cfg)
set(patdir "")
set(soittimet "")
set(rummut "")
set(osio "")
foreach(rivi IN LISTS cfg)
  if(rivi MATCHES "^dir[ \t]+(.*)$")
    string(STRIP "${CMAKE_MATCH_1}" patdir)
  elseif(rivi MATCHES "^[ \t]*drumset[ \t]+([0-9]+)")
    set(osio "rumpu${CMAKE_MATCH_1}")
  elseif(rivi MATCHES "^[ \t]*bank[ \t]+([0-9]+)")
    set(osio "pankki${CMAKE_MATCH_1}")
  elseif(rivi MATCHES "^[ \t]*([0-9]+)[ \t]+([^ \t]+)")
    set(n ${CMAKE_MATCH_1})
    set(tiedosto ${CMAKE_MATCH_2})
    if(osio STREQUAL "pankki0")
      math(EXPR n "${n} + 1")
      string(APPEND soittimet "${n} ${tiedosto}\n")
    elseif(osio STREQUAL "rumpu0")
      if(NOT rumpu_oletus)
        set(rumpu_oletus ${tiedosto})
      endif()
      string(APPEND rummut "${n} ${tiedosto}\n")
    endif()
  endif()
endforeach()
if(NOT patdir)
  get_filename_component(patdir ${FREEPATS_CFG} DIRECTORY)
endif()
set(pd ${STAGE}/patches)
file(REMOVE_RECURSE ${pd})
file(MAKE_DIRECTORY ${pd})
file(WRITE ${pd}/freepats.cfg
     "${soittimet}129-256 begin_multipatch ${rumpu_oletus} blank\n${rummut}end_multipatch\n")
foreach(k Tone_000 Drum_000)
  file(CREATE_LINK ${patdir}/${k} ${pd}/${k} SYMBOLIC)
endforeach()
file(GLOB tune ${STAGE}/O052_*.mid)
execute_process(COMMAND ${PAT2DAT} -o -c -v ${pd}/patches.dat ${pd}/freepats.cfg ${tune}
                WORKING_DIRECTORY ${pd} INPUT_FILE /dev/null
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${pd}/patches.dat OR out MATCHES "can't find")
  message(FATAL_ERROR "pat2dat failed:\n${out}")
endif()
configure_file(${pd}/patches.dat ${OUT}/patches.dat COPYONLY)
