# The game's command line, run by ctest without a display: every case here
# must be settled before a window would open (a window would fail with 1).
#   cmake -DKORVANTH=<program> -DWORK=<folder> -P game_cli_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/bad.replay "display 800 600\nwait 10\nwiat 5\n")
file(WRITE ${WORK}/taken.replay "keep\n")

# Each case, fields split by |: expected status, stdout pattern, stderr
# pattern, then the arguments.
set(cases
  "0|^Usage: korvanth|^$|--help"
  "0|^korvanth [0-9]+\\.[0-9]+\\.[0-9]+\n$|^$|--version"
  "2|^$|^korvanth: unknown option '--fullscreen' \\(see --help\\)\n$|--fullscreen"
  "2|^$|^korvanth: --record needs a FILE\n$|--record"
  "2|^$|^korvanth: --record and --play cannot be used together\n$|--record|x|--play|y"
  "2|^$|^${WORK}/bad.replay:3: unknown command 'wiat'[^\n]*\n$|--play|${WORK}/bad.replay"
  "2|^$|^${WORK}/missing.replay: No such file or directory\n$|--play|${WORK}/missing.replay"
  "2|^$|^${WORK}: Is a directory\n$|--play|${WORK}"
  "2|^$|^korvanth: ${WORK}/taken.replay: exists \\(--force replaces it\\)\n$|--record|${WORK}/taken.replay"
  "2|^$|^korvanth: ${WORK}/no/such/x.replay: No such file or directory\n$|--record|${WORK}/no/such/x.replay")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 status)
  list(GET fields 1 out_pattern)
  list(GET fields 2 err_pattern)
  list(SUBLIST fields 3 -1 args)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${KORVANTH} ${args}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc STREQUAL status OR NOT out MATCHES "${out_pattern}" OR NOT err MATCHES "${err_pattern}")
    message(FATAL_ERROR "korvanth ${args}: status ${rc} (wanted ${status})\nstdout: [${out}]\nstderr: [${err}]")
  endif()
endforeach()
file(READ ${WORK}/taken.replay kept)
if(NOT kept STREQUAL "keep\n")
  message(FATAL_ERROR "--record without --force changed an existing file")
endif()
