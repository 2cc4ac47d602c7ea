# The site: the page, its scripts, style, manifest and icons from game/web,
# and the game's korvanth.js and korvanth.wasm. Every file but the page and
# the service worker is asked for at an address naming its content
# (name?v=hash), so a new build never mixes with what a browser kept of an
# old one; the service worker gets the list of them to keep for playing
# offline.
#   cmake -DWEB=game/web -DBUILT=<folder of korvanth.js> -DSITE=<out> -P site.cmake
set(page_files touch-controls.js touch-controls.css offline.js manifest.webmanifest icon-192.png icon-512.png)
set(game_files korvanth.js korvanth.wasm)

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
foreach(f IN LISTS page_files)
  file(COPY_FILE ${WEB}/${f} ${SITE}/${f})
endforeach()
foreach(f IN LISTS game_files)
  file(COPY_FILE ${BUILT}/${f} ${SITE}/${f})
endforeach()

# Each reference "NAME" in TEXT becomes "NAME?v=HASH"; a file the text
# should name and does not is an error (its quoting changed).
function(version_references text_var names required)
  set(text "${${text_var}}")
  foreach(f IN LISTS names)
    file(SHA256 ${SITE}/${f} hash)
    string(SUBSTRING ${hash} 0 16 hash)
    string(FIND "${text}" "\"${f}\"" at)
    if(at EQUAL -1)
      if(f IN_LIST required)
        message(FATAL_ERROR "site.cmake: no \"${f}\" to version")
      endif()
      continue()
    endif()
    string(REPLACE "\"${f}\"" "\"${f}?v=${hash}\"" text "${text}")
    set_property(GLOBAL APPEND PROPERTY versioned "${f}?v=${hash}")
  endforeach()
  set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# The manifest names the icons; the page names the rest, the manifest too.
file(READ ${WEB}/manifest.webmanifest manifest)
version_references(manifest "icon-192.png;icon-512.png" "icon-192.png;icon-512.png")
file(WRITE ${SITE}/manifest.webmanifest "${manifest}")
file(READ ${WEB}/index.html page)
set(named touch-controls.js touch-controls.css offline.js manifest.webmanifest icon-192.png korvanth.js korvanth.wasm)
version_references(page "${named}" "${named}")
file(WRITE ${SITE}/index.html "${page}")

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
foreach(placeholder "@VERSION@" "/* @FILES@ */")
  string(FIND "${worker}" "${placeholder}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "site.cmake: no ${placeholder} in service-worker.js")
  endif()
endforeach()
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "/* @FILES@ */" "${files}" worker "${worker}")
file(WRITE ${SITE}/service-worker.js "${worker}")
