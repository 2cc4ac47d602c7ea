# The README's pictures are what the screenshot tool makes of their scripts,
# byte for byte: a change to how frames are composed or written shows here.
# X-WIDTHxHEIGHT.replay is shown on a screen of that size.
#   cmake -DSCREENSHOT=<program> -DSHOTS=<docs/shots> -DWORK=<folder> -P readme_pictures.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(GLOB scripts ${SHOTS}/*.replay)
if(NOT scripts)
  message(FATAL_ERROR "no scripts in ${SHOTS}")
endif()
foreach(script ${scripts})
  get_filename_component(name ${script} NAME_WE)
  # A name ending in -WIDTHxHEIGHT is the whole of a screen of that size.
  set(screen "")
  if(name MATCHES "-([0-9]+x[0-9]+)$")
    set(screen ${CMAKE_MATCH_1})
  endif()
  execute_process(COMMAND ${SCREENSHOT} ${script} ${WORK}/${name}.png ${screen} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "korvanth-screenshot ${script}: status ${rc}: ${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SHOTS}/${name}.png ${WORK}/${name}.png
    RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${WORK}/${name}.png is not ${SHOTS}/${name}.png")
  endif()
endforeach()
