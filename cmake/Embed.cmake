# korvanth_embed(TARGET <lib> SYMBOL <c symbol> FILES <name>=<path> ...)
# Builds a static library whose one table maps each name to the bytes of its
# file, so the program opens no file at run time.
function(korvanth_embed)
  cmake_parse_arguments(E "" "TARGET;SYMBOL" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${E_TARGET}_data.cpp)
  set(args)
  set(deps)
  foreach(pair IN LISTS E_FILES)
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} name)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${pair}" ${from} -1 path)
    list(APPEND args ${name} ${path})
    list(APPEND deps ${path})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND korvanth-embed ${out} ${E_SYMBOL} ${args}
    DEPENDS korvanth-embed ${deps}
    COMMENT "Embedding ${E_TARGET}")
  add_library(${E_TARGET} STATIC ${out})
  target_link_libraries(${E_TARGET} PUBLIC korvanth_values)
endfunction()
