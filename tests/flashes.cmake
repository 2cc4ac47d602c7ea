# The game's frames at 60 a second, as the screenshot tool writes them,
# counted by korvanth-flashes: a calm game never passes three flashes in a
# second, and the intro as designed does (the analyser finds what it must).
#   cmake -DSCREENSHOT=<tool> -DFLASHES=<tool> -DSCRIPT=<fixture> -DCALM=ON|OFF
#         -DEXPECT=pass|fail -DWORK=<folder> -P flashes.cmake
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${SCRIPT} NAME_WE)
file(READ ${SCRIPT} text)
if(CALM)
  set(text "calm\n${text}")
  set(name "${name}-calm")
endif()
file(WRITE ${WORK}/${name}.replay "${text}")
execute_process(COMMAND ${SCREENSHOT} --frames ${WORK}/${name}.replay -
  COMMAND ${FLASHES} -
  RESULTS_VARIABLE codes OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${name}:\n${out}${err}")
list(GET codes 0 made)
list(GET codes 1 counted)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the screenshot tool failed (${made})")
endif()
if(EXPECT STREQUAL "pass" AND NOT counted EQUAL 0)
  message(FATAL_ERROR "expected no second with more than three flashes (status ${counted})")
endif()
if(EXPECT STREQUAL "fail")
  if(NOT counted EQUAL 1)
    message(FATAL_ERROR "expected a second with more than three flashes (status ${counted})")
  endif()
  # The worst second's figure, as the README gives it beside the warning.
  if(NOT out MATCHES "general flashes: worst second ([0-9.]+)")
    message(FATAL_ERROR "no general flashes found")
  endif()
endif()
