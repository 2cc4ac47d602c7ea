# End-to-end checks of korvanth-replay and korvanth-screenshot, run by ctest:
#   cmake -DREPLAY=<program> -DSCREENSHOT=<program> -DCASE=<case> [-DSANITIZED=ON] -P cli_test.cmake
set(work ${CMAKE_CURRENT_BINARY_DIR}/replay_cli_${CASE})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(expect what actual wanted)
  if(NOT "${actual}" STREQUAL "${wanted}")
    message(FATAL_ERROR "${what}: expected [${wanted}], got [${actual}]")
  endif()
endfunction()

# `text` with every character a regular expression treats specially escaped.
function(literal text out)
  string(REGEX REPLACE "([][+.*?^$()|\\])" "\\\\\\1" escaped "${text}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# Runs one command; its status must be `status`, its standard error exactly
# one line made of `message`, whose part `[^\n]*` stands for anything, and
# its standard output empty.
function(expect_refusal status message)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status of ${ARGN}" "${rc}" "${status}")
  expect("standard output of ${ARGN}" "${out}" "")
  string(REPLACE "[^\n]*" "@ANY@" pattern "${message}")
  literal("${pattern}" pattern)
  string(REPLACE "@ANY@" "[^\n]*" pattern "${pattern}")
  if(NOT err MATCHES "^${pattern}\n$")
    message(FATAL_ERROR "standard error of ${ARGN}: expected one line like [${message}], got [${err}]")
  endif()
endfunction()

# A script whose output (a state line of about 45 KB per dump) is far more
# than a pipe holds.
function(write_dumps path)
  string(REPEAT "dump\nwait 100\n" 20 body)
  file(WRITE ${path} "click frmIntro\n${body}")
endfunction()

# The program under ${limited} with an empty script (ARGN) must start: a
# sanitizer build cannot under a 40 MB address-space limit, and there the
# case is skipped (a macro, so that its return() leaves the case); anywhere
# else a program that cannot start fails it.
macro(starts_under_the_limit)
  execute_process(COMMAND ${limited} ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc STREQUAL "0")
    if(SANITIZED)
      message(STATUS "skipped: a sanitizer build does not start under a 40 MB address-space limit")
      return()
    endif()
    message(FATAL_ERROR "the program does not start under a 40 MB address-space limit: status ${rc}, ${err}")
  endif()
endmacro()

if(CASE STREQUAL "malformed")
  # Line 1 would print a dump if anything ran; line 3 is misspelt.
  file(WRITE ${work}/bad.replay "dump\nwait 10\nwiat 5\nclick cmdExit\n")
  expect_refusal(2 "line 3: [^\n]*wiat[^\n]*" ${REPLAY} ${work}/bad.replay)
elseif(CASE STREQUAL "runs")
  # Read from standard input; the dump after the end is never printed.
  file(WRITE ${work}/good.replay
    "# start, then abort the mission\r\ndump\r\nclick frmIntro\r\nwait 100\r\nkey 27\r\nclick cmdExit\r\ndump\r\n")
  execute_process(COMMAND ${REPLAY} - INPUT_FILE ${work}/good.replay
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status" "${rc}" "0")
  expect("standard error" "${err}" "")
  string(REGEX MATCHALL "[^\n]+" lines "${out}")
  list(LENGTH lines count)
  expect("number of lines" "${count}" "2")
  list(GET lines 0 dump)
  string(FIND "${dump}" "{\"t\":0,\"shown\":\"frmIntro\",\"intro\":{" at)
  expect("first line starts as a dump at t=0 during the intro" "${at}" "0")
  list(GET lines 1 ended)
  expect("last line" "${ended}" "{\"t\":100,\"ended\":true}")
elseif(CASE STREQUAL "options")
  # --help and --version print to standard output and end with 0; a script
  # named like an option goes after --; an unknown option and a missing or
  # extra argument are refused.
  execute_process(COMMAND ${REPLAY} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status of --help" "${rc}" "0")
  expect("standard error of --help" "${err}" "")
  string(FIND "${out}" "Usage: korvanth-replay SCRIPT\n" at)
  expect("--help begins with the usage" "${at}" "0")
  execute_process(COMMAND ${REPLAY} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status of --version" "${rc}" "0")
  if(NOT out MATCHES "^korvanth-replay [0-9]+\\.[0-9]+\\.[0-9]+\n$")
    message(FATAL_ERROR "--version printed [${out}]")
  endif()
  file(WRITE ${work}/--help "click frmIntro\nwait 100\nkey 27\nclick cmdExit\n")
  execute_process(COMMAND ${REPLAY} -- --help WORKING_DIRECTORY ${work}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("a script named --help after --" "${rc}|${out}|${err}" "0|{\"t\":100,\"ended\":true}\n|")
  expect_refusal(2 "korvanth-replay: unknown option '--frobnicate' (see --help)" ${REPLAY} --frobnicate)
  # An unknown option's bytes are quoted, as the game quotes them: no
  # escape sequence reaches the terminal.
  string(ASCII 27 esc)
  string(ASCII 7 bel)
  expect_refusal(2 "korvanth-replay: unknown option '--x\\x1bcpwned\\x07' (see --help)"
    ${REPLAY} "--x${esc}cpwned${bel}")
  expect_refusal(2 "usage: korvanth-replay SCRIPT   (or - for standard input)" ${REPLAY})
  expect_refusal(2 "usage: korvanth-replay SCRIPT   (or - for standard input)" ${REPLAY} a b)
elseif(CASE STREQUAL "unreadable")
  # A script that cannot be read is named with the system's reason, never
  # taken for an empty one.
  expect_refusal(2 "${work}: Is a directory" ${REPLAY} ${work})
  expect_refusal(2 "${work}/missing.replay: No such file or directory" ${REPLAY} ${work}/missing.replay)
  # A name that is not plain text is quoted: no control byte reaches the
  # terminal.
  string(ASCII 27 esc)
  expect_refusal(2 "'${work}/\\x1b[31m\\x0a.replay': No such file or directory"
    ${REPLAY} "${work}/${esc}[31m\n.replay")
  expect_refusal(2 "standard input: Bad file descriptor" sh -c "exec \"$0\" - <&-" ${REPLAY})
elseif(CASE STREQUAL "endless_input")
  # Bytes without end and without a newline: refused at the line cap after
  # one read, not read until memory runs out.
  expect_refusal(2 "line 1: the line is longer than 4096 bytes" ${REPLAY} /dev/zero)
elseif(CASE STREQUAL "oversized")
  # 100 MB of "wait 1000" lines through a pipe: refused on the line whose
  # wait passes the cap on the waits, without reading the rest.
  expect_refusal(2 "line 1000001: the script's waits add up to more than 1000000000 ms"
    sh -c "yes 'wait 1000' 2>/dev/null | head -c 100000000 2>/dev/null | \"$0\" -" ${REPLAY})
elseif(CASE STREQUAL "long_recording")
  # What a game writes replays, however long: five hours of held fire at
  # the keyboard's repeat rate (8.6 MB, 570,000 keys) runs to its end in the
  # memory of one piece of it, under a 40 MB address-space limit (its
  # commands alone, kept, would take 36 MB).
  set(limited sh -c "ulimit -v 40000 && exec \"$0\" \"$1\"" ${REPLAY})
  starts_under_the_limit(/dev/null)
  execute_process(COMMAND sh -c "{ printf 'display 960 540\\nclick frmIntro\\n'; \
yes 'wait 33
key 32' | head -n 1140000; printf 'dump\\n'; } >\"$0\"" ${work}/held_fire.replay
    RESULT_VARIABLE rc)
  expect("writing the recording" "${rc}" "0")
  file(SIZE ${work}/held_fire.replay size)
  if(size LESS 8388608)
    message(FATAL_ERROR "the recording has ${size} bytes, not past 8 MiB")
  endif()
  execute_process(COMMAND ${limited} ${work}/held_fire.replay RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status" "${rc}" "0")
  expect("standard error" "${err}" "")
  string(FIND "${out}" "{\"t\":18810000,\"shown\":\"frmBattle\"" at)
  expect("the one line is the dump at 5 h 13 min 30 s" "${at}" "0")
elseif(CASE STREQUAL "out_of_memory")
  # An allocation that fails while the script is read (20 million `wait 0`
  # lines through a pipe, which is read once and its commands kept: 2 bytes
  # each, 40 MB, under a 40 MB address-space limit; the program alone
  # needs under 20) is one line and status 1, not an abort. A sanitizer
  # build cannot even start under such a limit: there the case is skipped;
  # anywhere else a program that cannot start fails it.
  set(limited sh -c "ulimit -v 40000 && exec \"$0\" -" ${REPLAY})  # a ; would split the list
  starts_under_the_limit(INPUT_FILE /dev/null)
  execute_process(COMMAND sh -c "ulimit -v 40000 && yes 'wait 0' 2>/dev/null | head -n 20000000 2>/dev/null | \"$0\" -"
    ${REPLAY} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status" "${rc}" "1")
  expect("standard output" "${out}" "")
  expect("standard error" "${err}" "korvanth-replay: out of memory\n")
elseif(CASE STREQUAL "closed_pipe")
  # korvanth-replay SCRIPT | head -c0: a write error, not death by SIGPIPE.
  write_dumps(${work}/dumps.replay)
  execute_process(COMMAND ${REPLAY} ${work}/dumps.replay COMMAND head -c0
    RESULTS_VARIABLE statuses ERROR_VARIABLE err)
  expect("exit statuses (replay, head)" "${statuses}" "1;0")
  expect("standard error" "${err}" "korvanth-replay: cannot write the output: Broken pipe\n")
elseif(CASE STREQUAL "full_disk")
  write_dumps(${work}/dumps.replay)
  execute_process(COMMAND ${REPLAY} ${work}/dumps.replay OUTPUT_FILE /dev/full
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  expect("exit status" "${rc}" "1")
  expect("standard error" "${err}" "korvanth-replay: cannot write the output: No space left on device\n")
elseif(CASE STREQUAL "screenshot")
  set(shot ${SCREENSHOT})
  file(WRITE ${work}/good.replay "display 40 30\nclick frmIntro\nwait 100\n")
  file(WRITE ${work}/bad.replay "display 40 30\nwiat 100\n")
  set(scale_error "korvanth-screenshot: SCALE is a whole number from 1 to 4, SCREEN a WIDTHxHEIGHT from 8 to 8192, not")
  # Bad arguments and scripts: 2, before anything runs.
  expect_refusal(2 "usage: [^\n]*" ${shot} ${work}/good.replay)
  foreach(scale 2abc 4294967297 0 5 -1 +2 2.0 " 2" 1366x 7x768 1366x768x2 x768 1366X768)
    expect_refusal(2 "${scale_error} '${scale}'" ${shot} ${work}/good.replay ${work}/out.png "${scale}")
  endforeach()
  expect_refusal(2 "${work}: Is a directory" ${shot} ${work} ${work}/out.png)
  expect_refusal(2 "${work}/missing.replay: No such file or directory" ${shot} ${work}/missing.replay ${work}/out.png)
  expect_refusal(2 "line 2: [^\n]*wiat[^\n]*" ${shot} ${work}/bad.replay ${work}/out.png)
  expect_refusal(1 "korvanth-screenshot: cannot write ${work}[^\n]*" ${shot} ${work}/good.replay ${work})
  if(EXISTS ${work}/out.png)
    message(FATAL_ERROR "a refused run wrote ${work}/out.png")
  endif()
  # A good run: a PNG of 40 x 30 doubled.
  execute_process(COMMAND ${shot} ${work}/good.replay ${work}/out.png 2
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status" "${rc}" "0")
  expect("standard error" "${err}" "")
  file(READ ${work}/out.png head LIMIT 24 HEX)
  expect("PNG signature and size" "${head}" "89504e470d0a1a0a0000000d49484452000000500000003c")
  # On a screen: the whole screen's size, whatever the frame's.
  execute_process(COMMAND ${shot} ${work}/good.replay ${work}/screen.png 100x50
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status on a screen" "${rc}" "0")
  expect("standard error on a screen" "${err}" "")
  file(READ ${work}/screen.png head LIMIT 24 HEX)
  expect("PNG signature and size on a screen" "${head}" "89504e470d0a1a0a0000000d494844520000006400000032")
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
