# End-to-end checks of korvanth-replay, run by ctest:
#   cmake -DREPLAY=<program> -DCASE=malformed|runs -P cli_test.cmake
set(work ${CMAKE_CURRENT_BINARY_DIR}/replay_cli_${CASE})
file(MAKE_DIRECTORY ${work})

function(expect what actual wanted)
  if(NOT "${actual}" STREQUAL "${wanted}")
    message(FATAL_ERROR "${what}: expected [${wanted}], got [${actual}]")
  endif()
endfunction()

if(CASE STREQUAL "malformed")
  # Line 1 would print a dump if anything ran; line 3 is misspelt.
  file(WRITE ${work}/bad.replay "dump\nwait 10\nwiat 5\nclick cmdExit\n")
  execute_process(COMMAND ${REPLAY} ${work}/bad.replay
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status" "${rc}" "2")
  expect("standard output" "${out}" "")
  string(REGEX MATCH "^line 3: [^\n]*wiat[^\n]*\n$" first "${err}")
  expect("standard error" "${first}" "${err}")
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
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
