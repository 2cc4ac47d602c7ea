# The game's command line, run by ctest without a display: every case here
# must be settled before a window would open (a window would fail with 1).
#   cmake -DKORVANTH=<program> -DWORK=<folder> -P game_cli_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/bad.replay "display 800 600\nwait 10\nwiat 5\n")
file(WRITE ${WORK}/taken.replay "keep\n")
file(WRITE ${WORK}/empty.replay "")
file(WRITE ${WORK}/comment.replay "# nothing but a comment\ndisplay 800 600\n")
string(REPEAT "n" 240 long)
# What --record --force must leave alone: a recording, a link and what it
# points at, a folder in FILE.final.json's place, a FIFO, and a device node
# of our own (where this user may make one).
file(WRITE ${WORK}/old.replay "display 800 600\ndump\n")
file(WRITE ${WORK}/target.replay "the link's target\n")
file(CREATE_LINK ${WORK}/target.replay ${WORK}/link.replay SYMBOLIC)
file(WRITE ${WORK}/blocked.replay "blocked\n")
file(MAKE_DIRECTORY ${WORK}/blocked.replay.final.json)
file(MAKE_DIRECTORY ${WORK}/folder.replay)
execute_process(COMMAND mkfifo ${WORK}/fifo.replay RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkfifo failed")
endif()
execute_process(COMMAND mknod ${WORK}/null.replay c 1 3 RESULT_VARIABLE no_device ERROR_QUIET)
string(ASCII 27 esc)
string(ASCII 7 bel)
file(GLOB_RECURSE before LIST_DIRECTORIES true ${WORK}/*)

# Each case, fields split by |: expected status, stdout pattern, stderr
# pattern, then the arguments.
set(cases
  "0|^Usage: korvanth|^$|--help"
  # The flashing-light warning names the calm mode, which takes the same options.
  "0|Warning: flashing light[^\n]*\n[^\n]*With --calm no part of the screen|^$|--help"
  "2|^$|^korvanth: --force goes with --record\n$|--calm|--force"
  "2|^$|^korvanth: ${WORK}/bad.replay:3: unknown command 'wiat'[^\n]*\n$|--calm|--play|${WORK}/bad.replay"
  "0|^korvanth [0-9]+\\.[0-9]+\\.[0-9]+\n$|^$|--version"
  "2|^$|^korvanth: unknown option '--fullscreen' \\(see --help\\)\n$|--fullscreen"
  "2|^$|^korvanth: --record needs a FILE\n$|--record"
  "2|^$|^korvanth: --record and --play cannot be used together\n$|--record|x|--play|y"
  "2|^$|^korvanth: ${WORK}/bad.replay:3: unknown command 'wiat'[^\n]*\n$|--play|${WORK}/bad.replay"
  "2|^$|^korvanth: ${WORK}/missing.replay: No such file or directory\n$|--play|${WORK}/missing.replay"
  "2|^$|^korvanth: ${WORK}: Is a directory\n$|--play|${WORK}"
  # A recording with nothing in it (the game's always end with a dump).
  "2|^$|^korvanth: ${WORK}/empty.replay: the recording is empty: nothing to show\n$|--play|${WORK}/empty.replay"
  "2|^$|^korvanth: ${WORK}/comment.replay: the recording is empty: nothing to show\n$|--play|${WORK}/comment.replay"
  # Every name the recording would take is tried before the game: the
  # final state's temporary file has no room here.
  "2|^$|^korvanth: ${WORK}/${long}.final.json: File name too long\n$|--record|${WORK}/${long}"
  "2|^$|^korvanth: ${WORK}/taken.replay: exists \\(--force replaces it\\)\n$|--record|${WORK}/taken.replay"
  "2|^$|^korvanth: ${WORK}/no/such/x.replay: No such file or directory\n$|--record|${WORK}/no/such/x.replay"
  # An option is never a FILE; after -- it may be (no display: status 1).
  # (A "." in a pattern stands for a ";", which would split the list.)
  "2|^$|^korvanth: --record needs a FILE \\('--force' is an option. a FILE that begins with - goes after --\\)\n$|--record|--force"
  "2|^$|^korvanth: --play needs a FILE \\('-h' is an option[^\n]*\n$|--play|-h"
  "1|^$|^korvanth: no display available|--record|--|--force"
  "2|^$|^korvanth: unexpected argument '--force' \\(see --help\\)\n$|--record|x|--|--force"
  "2|^$|^korvanth: --record is given twice\n$|--record|a|--record|b"
  "2|^$|^korvanth: --play is given twice\n$|--play|a|--play|b"
  # What a message echoes, quoted: no control byte reaches the terminal.
  "2|^$|^korvanth: unknown option '--x\\\\x1bcpwned\\\\x07' \\(see --help\\)\n$|--x${esc}cpwned${bel}"
  "2|^$|^korvanth: unexpected argument 'a\\\\x1bb' \\(see --help\\)\n$|a${esc}b"
  "2|^$|^korvanth: '${WORK}/\\\\x1bc.replay': No such file or directory\n$|--play|${WORK}/${esc}c.replay"
  # --record takes a new name or a regular file, and until a game is
  # recorded leaves the old one (or a link's target) as it was.
  "1|^$|^korvanth: no display available|--record|${WORK}/old.replay|--force"
  "1|^$|^korvanth: no display available|--record|${WORK}/link.replay|--force"
  "2|^$|^korvanth: ${WORK}/blocked.replay.final.json: is a directory \\(--record writes a new file or replaces a regular one\\)\n$|--record|${WORK}/blocked.replay|--force"
  "2|^$|^korvanth: ${WORK}/folder.replay: is a directory [^\n]*\n$|--record|${WORK}/folder.replay|--force"
  "2|^$|^korvanth: ${WORK}/fifo.replay: is a FIFO [^\n]*\n$|--record|${WORK}/fifo.replay|--force")
if(no_device EQUAL 0)
  list(APPEND cases "2|^$|^korvanth: ${WORK}/null.replay: is a device [^\n]*\n$|--record|${WORK}/null.replay|--force")
else()
  message(STATUS "no device node could be made here: the device case is skipped")
endif()

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 status)
  list(GET fields 1 out_pattern)
  list(GET fields 2 err_pattern)
  list(SUBLIST fields 3 -1 args)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${KORVANTH} ${args}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc STREQUAL status OR NOT out MATCHES "${out_pattern}" OR NOT err MATCHES "${err_pattern}")
    message(FATAL_ERROR "korvanth ${args}: status ${rc} (wanted ${status})\nstdout: [${out}]\nstderr: [${err}]")
  endif()
endforeach()
file(READ ${WORK}/taken.replay kept)
if(NOT kept STREQUAL "keep\n")
  message(FATAL_ERROR "--record without --force changed an existing file")
endif()
foreach(file_and_text "old.replay|display 800 600\ndump\n" "target.replay|the link's target\n"
                      "blocked.replay|blocked\n")
  string(REPLACE "|" ";" pair "${file_and_text}")
  list(GET pair 0 name)
  list(GET pair 1 text)
  file(READ ${WORK}/${name} kept)
  if(NOT kept STREQUAL text)
    message(FATAL_ERROR "--record --force changed ${name} although nothing was recorded: [${kept}]")
  endif()
endforeach()
if(NOT IS_SYMLINK ${WORK}/link.replay)
  message(FATAL_ERROR "--record --force replaced the link although nothing was recorded")
endif()
# Nothing made, nothing removed: no file named --force, no temporary file left.
file(GLOB_RECURSE after LIST_DIRECTORIES true ${WORK}/*)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the folder changed:\nbefore: ${before}\nafter: ${after}")
endif()
