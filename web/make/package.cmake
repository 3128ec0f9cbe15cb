# Finishes the web build's folder once the game is linked (cmake -P, run by the build):
#
#   cmake -DSOURCE=<web/ of the source tree> -DOUT=<build folder> -DBROTLI=<brotli> -P web/make/package.cmake
#
# It writes the page with the build's version and the size of each file the game loads, the
# service worker with the same version and the list of files to keep offline, copies the
# manifest and the audio worklet, and leaves a gzip and a Brotli copy beside every file a
# server can send compressed (the icons are PNG, compressed already).

set(loaded chimera.js chimera.wasm chimera.data)
set(page_files index.html manifest.webmanifest chimera-audio.js icon-192.png icon-512.png icon-maskable-512.png)

# The version changes with anything a player's copy holds.
set(fingerprint "")
foreach(file IN ITEMS index.html sw.js manifest.webmanifest chimera-audio.js)
  file(SHA256 ${SOURCE}/${file} hash)
  string(APPEND fingerprint ${hash})
endforeach()
foreach(file IN LISTS loaded ITEMS icon-192.png icon-512.png icon-maskable-512.png)
  file(SHA256 ${OUT}/${file} hash)
  string(APPEND fingerprint ${hash})
endforeach()
string(SHA256 version "${fingerprint}")
string(SUBSTRING ${version} 0 12 version)

set(files_json "{}")
foreach(file IN LISTS loaded)
  file(SIZE ${OUT}/${file} size)
  string(JSON files_json SET "${files_json}" "${file}" "${size}")
endforeach()
string(JSON build_json SET "{}" version "\"${version}\"")
string(JSON build_json SET "${build_json}" files "${files_json}")

file(READ ${SOURCE}/index.html page)
string(REPLACE "@CHIMERA_BUILD@" "${build_json}" page "${page}")
file(WRITE ${OUT}/index.html "${page}")

# The page is kept under its folder's address, which is how it is opened.
set(kept "\"./\"")
foreach(file IN LISTS page_files loaded)
  if(NOT file STREQUAL "index.html")
    string(APPEND kept ", \"${file}\"")
  endif()
endforeach()
file(READ ${SOURCE}/sw.js worker)
string(REPLACE "@CHIMERA_VERSION@" "${version}" worker "${worker}")
string(REPLACE "@CHIMERA_FILES@" "[${kept}]" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")

file(COPY_FILE ${SOURCE}/manifest.webmanifest ${OUT}/manifest.webmanifest ONLY_IF_DIFFERENT)
file(COPY_FILE ${SOURCE}/chimera-audio.js ${OUT}/chimera-audio.js ONLY_IF_DIFFERENT)

foreach(file IN ITEMS index.html sw.js manifest.webmanifest chimera-audio.js ${loaded})
  execute_process(COMMAND gzip -9 -n -k -f ${OUT}/${file} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} -q 11 -f -o ${OUT}/${file}.br ${OUT}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
