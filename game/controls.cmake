# The controls' one description (controls.txt) as the build hands it on:
# controls_section(NAME OUT) sets OUT to the text of section [NAME], its
# lines kept, without the last newline.
set(KORVANTH_CONTROLS_TXT ${CMAKE_CURRENT_LIST_DIR}/controls.txt)

function(controls_section name out)
  file(READ ${KORVANTH_CONTROLS_TXT} text)
  string(FIND "${text}" "\n[${name}]\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "controls.cmake: no section [${name}] in ${KORVANTH_CONTROLS_TXT}")
  endif()
  string(LENGTH "\n[${name}]\n" skip)
  math(EXPR at "${at} + ${skip}")
  string(SUBSTRING "${text}" ${at} -1 text)
  string(FIND "${text}" "\n[" end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
