# End-to-end checks of korvanth-replay and korvanth-screenshot, run by ctest:
#   cmake -DREPLAY=<program> -DSCREENSHOT=<program> -DCASE=<case> -P cli_test.cmake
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
elseif(CASE STREQUAL "unreadable")
  # A script that cannot be read is named with the system's reason, never
  # taken for an empty one.
  expect_refusal(2 "${work}: Is a directory" ${REPLAY} ${work})
  expect_refusal(2 "${work}/missing.replay: No such file or directory" ${REPLAY} ${work}/missing.replay)
  expect_refusal(2 "standard input: Bad file descriptor" sh -c "exec \"$0\" - <&-" ${REPLAY})
elseif(CASE STREQUAL "endless_input")
  # Bytes without end and without a newline: refused at the line cap after
  # one read, not read until memory runs out.
  expect_refusal(2 "line 1: the line is longer than 4096 bytes" ${REPLAY} /dev/zero)
elseif(CASE STREQUAL "oversized")
  # 100 MB of "wait 1" lines: refused on the line that passes 8 MiB
  # (1198372 lines of 7 bytes fit), without reading the rest.
  expect_refusal(2 "line 1198373: the script is longer than 8388608 bytes"
    sh -c "yes 'wait 1' 2>/dev/null | head -c 100000000 2>/dev/null | \"$0\" -" ${REPLAY})
elseif(CASE STREQUAL "out_of_memory")
  # An allocation that fails while the script is read (1.4 million keys,
  # 45 MB of commands, under a 40 MB address-space limit; the program alone
  # needs under 20) is one line and status 1, not an abort. A sanitizer
  # build cannot even start under such a limit: nothing to see there.
  set(limited sh -c "ulimit -v 40000 && exec \"$0\" -" ${REPLAY})  # a ; would split the list
  execute_process(COMMAND ${limited} INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc STREQUAL "0")
    message(STATUS "skipped: the program does not start under a 40 MB address-space limit (a sanitizer build)")
    return()
  endif()
  string(REPEAT "key 0\n" 1398000 keys)
  file(WRITE ${work}/keys.replay "${keys}")
  execute_process(COMMAND ${limited} INPUT_FILE ${work}/keys.replay
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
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
