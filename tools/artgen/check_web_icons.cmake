# The web app's icons kept in game/web/ are the ones korvanth-artgen draws:
# a change to the craft's drawing must draw them again.
#   cmake -DARTGEN=... -DWORK=... -DKEPT=... -P check_web_icons.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${ARTGEN} ${WORK}/pictures --web-icons ${WORK}/icons RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "korvanth-artgen failed (${status})")
endif()
foreach(size 192 512)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/icons/icon-${size}.png ${KEPT}/icon-${size}.png
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "game/web/icon-${size}.png is not what korvanth-artgen draws: "
      "cmake --build build --target regenerate-web-icons")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
