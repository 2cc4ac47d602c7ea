# The site: the page's own files (web/site-files.txt) and the game's
# korvanth.js and korvanth.wasm. Every file but the page and the service
# worker is asked for at an address naming its content (name?v=hash), so a
# new build never mixes with what a browser kept of an old one; the service
# worker gets the list of them to keep for playing offline.
# With -DMINIFY=<terser>, korvanth.js is compressed and its names shortened
# on the way (the site's; the names build keeps its glue as it is).
#   cmake -DWEB=game/web -DBUILT=<folder of korvanth.js> -DSITE=<out> [-DMINIFY=<terser>] -P site.cmake
cmake_minimum_required(VERSION 3.25)  # (a script: today's rules, IN_LIST among them)
file(STRINGS ${WEB}/site-files.txt page_files REGEX "^[^#]")
set(game_files korvanth.js korvanth.wasm)
foreach(f index.html service-worker.js manifest.webmanifest)
  if(NOT f IN_LIST page_files)
    message(FATAL_ERROR "site.cmake: site-files.txt does not name ${f}")
  endif()
endforeach()

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
foreach(f IN LISTS page_files)
  file(COPY_FILE ${WEB}/${f} ${SITE}/${f})
endforeach()
foreach(f IN LISTS game_files)
  file(COPY_FILE ${BUILT}/${f} ${SITE}/${f})
endforeach()
if(MINIFY)
  # Names are shortened inside the module's own function only: the one name
  # it leaves outside, createKorvanth, and every property the page reads
  # (quoted in the glue) stay as they are.
  # (Debian's node modules named for a node that may not search them.)
  set(modules /usr/share/nodejs)
  if(DEFINED ENV{NODE_PATH})
    string(APPEND modules ":$ENV{NODE_PATH}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${modules}
      ${MINIFY} ${BUILT}/korvanth.js --compress --mangle --output ${SITE}/korvanth.js
    RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    message(FATAL_ERROR "site.cmake: minifying korvanth.js failed: ${why}")
  endif()
endif()
set(versioned_files ${page_files} ${game_files})
list(REMOVE_ITEM versioned_files index.html service-worker.js)

# Stops the build when `text` (the file `name`) lacks one of the
# placeholders the site step fills in.
function(require_placeholders text name)
  foreach(placeholder IN LISTS ARGN)
    string(FIND "${text}" "${placeholder}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "site.cmake: no ${placeholder} in ${name}")
    endif()
  endforeach()
endfunction()

# Each reference "NAME" in TEXT becomes "NAME?v=HASH".
function(version_references text_var names)
  set(text "${${text_var}}")
  foreach(f IN LISTS names)
    string(FIND "${text}" "\"${f}\"" at)
    if(at EQUAL -1)
      continue()
    endif()
    file(SHA256 ${SITE}/${f} hash)
    string(SUBSTRING ${hash} 0 16 hash)
    string(REPLACE "\"${f}\"" "\"${f}?v=${hash}\"" text "${text}")
    set_property(GLOBAL APPEND PROPERTY versioned "${f}?v=${hash}")
    set_property(GLOBAL APPEND PROPERTY named "${f}")
  endforeach()
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# The page's scripts name the game's files (loader.js fetches them): those
# first, so that each script's own address names what it asks for.
foreach(f IN LISTS page_files)
  if(f MATCHES "\\.js$" AND NOT f STREQUAL "service-worker.js")
    file(READ ${SITE}/${f} script)
    version_references(script "${game_files}")
    file(WRITE ${SITE}/${f} "${script}")
  endif()
endforeach()

# The manifest names the icons; the page names the rest, the manifest too
# (versioned first, so that its address names what it says).
set(others ${versioned_files})
list(REMOVE_ITEM others manifest.webmanifest)
file(READ ${WEB}/manifest.webmanifest manifest)
version_references(manifest "${others}")
file(WRITE ${SITE}/manifest.webmanifest "${manifest}")
file(READ ${WEB}/index.html page)
# The help on the controls, for keys and for touch screens, from their one
# description (../controls.txt), as HTML text.
include(${WEB}/../controls.cmake)
foreach(section keys click touch)
  controls_section(${section} said)
  string(REPLACE "\n" " " said "${said}")
  string(REPLACE "&" "&amp;" said "${said}")
  string(REPLACE "<" "&lt;" said "${said}")
  string(REPLACE "\"" "&quot;" said "${said}")
  set(controls_${section} "${said}")
endforeach()
require_placeholders("${page}" index.html "@CONTROLS_KEYS@" "@CONTROLS_TOUCH@")
string(REPLACE "@CONTROLS_KEYS@" "${controls_keys} ${controls_click}" page "${page}")
string(REPLACE "@CONTROLS_TOUCH@" "${controls_touch}" page "${page}")
version_references(page "${versioned_files}")
file(WRITE ${SITE}/index.html "${page}")
# A file that neither names would be kept under its plain address: its
# quoting changed, or the list names a file the page does not use.
get_property(named GLOBAL PROPERTY named)
foreach(f IN LISTS versioned_files)
  if(NOT f IN_LIST named)
    message(FATAL_ERROR "site.cmake: neither index.html nor the manifest names \"${f}\"")
  endif()
endforeach()

# The service worker keeps the page (as ./) and every versioned file; its
# cache is named for the page, which names all of them.
file(SHA256 ${SITE}/index.html version)
string(SUBSTRING ${version} 0 16 version)
get_property(versioned GLOBAL PROPERTY versioned)
list(REMOVE_DUPLICATES versioned)
list(SORT versioned)
set(files "\"./\"")
foreach(f IN LISTS versioned)
  string(APPEND files ", \"${f}\"")
endforeach()
file(READ ${WEB}/service-worker.js worker)
require_placeholders("${worker}" service-worker.js "@VERSION@" "/* @FILES@ */")
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "/* @FILES@ */" "${files}" worker "${worker}")
file(WRITE ${SITE}/service-worker.js "${worker}")
