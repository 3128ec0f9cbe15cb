# The web build's page: chimera.js and chimera.wasm, the packed content (chimera.data), the page
# itself with its service worker, manifest, icons and audio worklet, and a gzip and a Brotli copy
# of each file a server sends compressed, all in the build folder, ready to be served as they are
# (scripts/web.sh serve).
set_target_properties(chimera PROPERTIES SUFFIX ".js")
find_program(CHIMERA_PYFTSUBSET pyftsubset REQUIRED)
find_program(CHIMERA_NODE NAMES node nodejs REQUIRED)
find_program(CHIMERA_BROTLI brotli REQUIRED)

# What the phone game never loads stays out of the package. The walker playground is the last
# scene of the list, so the others keep their numbers; the package's list ends before it.
set(web_left_out_scene "scenes/Playground.json")
file(READ ${PROJECT_SOURCE_DIR}/assets/scenes/scenes.json scene_list)
string(JSON scene_count LENGTH "${scene_list}" scenes)
math(EXPR last_scene "${scene_count} - 1")
string(JSON last_scene_path GET "${scene_list}" scenes ${last_scene})
if(NOT last_scene_path STREQUAL web_left_out_scene)
  message(FATAL_ERROR "the web package leaves out ${web_left_out_scene}, which must be the last scene of scenes.json")
endif()
string(JSON web_scene_list REMOVE "${scene_list}" scenes ${last_scene})
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/web-scenes.json CONTENT "${web_scene_list}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/scenes/scenes.json)

# The labels draw only the Latin-1 characters (GlyphAtlas::kFirst to kLast); the rest of the
# font's glyphs, and its hinting, which the web build's rasteriser does not use, stay out.
set(web_font ${PROJECT_BINARY_DIR}/web-font.ttf)
add_custom_command(OUTPUT ${web_font}
  COMMAND ${CHIMERA_PYFTSUBSET} ${CHIMERA_FONT_FILE} --unicodes=U+0020-00FF --no-hinting --layout-features=
          --drop-tables+=FFTM --output-file=${web_font}
  DEPENDS ${CHIMERA_FONT_FILE}
  COMMENT "Cutting the font down to the characters the labels draw"
  VERBATIM)
add_custom_target(chimera_web_font DEPENDS ${web_font})
add_dependencies(chimera chimera_web_font)

set(web_link_options
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=callMain
  # The content and the font stay where the desktop build reads them, so no path changes. The
  # package's scene list comes first: of two files for one place, the first is packed.
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/web-scenes.json@${PROJECT_SOURCE_DIR}/assets/scenes/scenes.json"
  "SHELL:--exclude-file ${PROJECT_SOURCE_DIR}/assets/${web_left_out_scene}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@${PROJECT_SOURCE_DIR}/assets"
  "SHELL:--preload-file ${web_font}@${CHIMERA_FONT_FILE}")
target_link_options(chimera PRIVATE ${web_link_options})
file(GLOB_RECURSE packed_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET chimera APPEND PROPERTY LINK_DEPENDS ${packed_content} ${web_font}
  ${PROJECT_BINARY_DIR}/web-scenes.json)

# The icons are the game's own picture of a finished creature: the square around it.
set(web_icon_picture ${PROJECT_SOURCE_DIR}/docs/creature.png)
set(web_icons ${PROJECT_BINARY_DIR}/icon-192.png ${PROJECT_BINARY_DIR}/icon-512.png
  ${PROJECT_BINARY_DIR}/icon-maskable-512.png)
add_custom_command(OUTPUT ${web_icons}
  COMMAND ${CHIMERA_NODE} ${PROJECT_SOURCE_DIR}/web/make/icons.mjs ${web_icon_picture} ${PROJECT_BINARY_DIR} 62 290 400
  DEPENDS ${web_icon_picture} ${PROJECT_SOURCE_DIR}/web/make/icons.mjs ${PROJECT_SOURCE_DIR}/web/make/png.mjs
  COMMENT "Making the page's icons"
  VERBATIM)

set(web_page_sources index.html sw.js manifest.webmanifest chimera-audio.js make/package.cmake)
list(TRANSFORM web_page_sources PREPEND ${PROJECT_SOURCE_DIR}/web/)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/web-package.stamp
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/web -DOUT=${PROJECT_BINARY_DIR} -DBROTLI=${CHIMERA_BROTLI}
          -P ${PROJECT_SOURCE_DIR}/web/make/package.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/web-package.stamp
  DEPENDS chimera ${web_page_sources} ${web_icons}
  COMMENT "Packing the page, its worker and compressed copies"
  VERBATIM)
add_custom_target(chimera_web_page ALL DEPENDS ${PROJECT_BINARY_DIR}/web-package.stamp)
