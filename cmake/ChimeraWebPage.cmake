# The web build's page: chimera.js and chimera.wasm, the packed content (chimera.data) and the
# project's own index.html, all in the build folder, ready to be served as they are.
set_target_properties(chimera PROPERTIES SUFFIX ".js")
set(web_link_options
  -fexceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=callMain
  # The content and the font stay where the desktop build reads them, so no path changes.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@${PROJECT_SOURCE_DIR}/assets"
  "SHELL:--preload-file ${CHIMERA_FONT_FILE}@${CHIMERA_FONT_FILE}")
target_link_options(chimera PRIVATE ${web_link_options})
set_property(TARGET chimera APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/index.html)
file(GLOB_RECURSE packed_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET chimera APPEND PROPERTY LINK_DEPENDS ${packed_content})
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_BINARY_DIR}/index.html COPYONLY)
