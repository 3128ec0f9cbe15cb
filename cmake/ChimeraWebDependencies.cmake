# The web build's dependencies. Emscripten's downloadable ports are not used: Bullet is compiled
# here from Debian's source package, which scripts/setup-web.sh unpacks into build/web-sources/.
# GLM, nlohmann-json and stb are the header-only packages the desktop build uses too; they are
# reached through a folder of links so that the rest of /usr/include (the desktop's C library)
# stays out of the compiler's way. The settings store uses the browser's local storage, so
# SQLite is not needed here.
set(CHIMERA_WEB_SOURCES "${PROJECT_SOURCE_DIR}/build/web-sources" CACHE PATH "Unpacked Debian source packages")

file(GLOB bullet_source_dirs LIST_DIRECTORIES true "${CHIMERA_WEB_SOURCES}/bullet-*")
list(FILTER bullet_source_dirs EXCLUDE REGEX "\\.(tar|dsc)")
if(NOT bullet_source_dirs)
  message(FATAL_ERROR "Bullet's source is not in ${CHIMERA_WEB_SOURCES}; scripts/setup-web.sh fetches it")
endif()
list(GET bullet_source_dirs 0 bullet_dir)
set(bullet_src "${bullet_dir}/src")
# Bullet ships one file per library that includes all of its sources.
add_library(chimera_bullet STATIC
  ${bullet_src}/btLinearMathAll.cpp ${bullet_src}/btBulletCollisionAll.cpp ${bullet_src}/btBulletDynamicsAll.cpp)
target_include_directories(chimera_bullet SYSTEM PUBLIC ${bullet_src})
# Someone else's code: its warnings are not ours to mend.
target_compile_options(chimera_bullet PRIVATE -w)
add_library(Bullet::Bullet ALIAS chimera_bullet)

set(web_include "${PROJECT_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY ${web_include})
foreach(header_dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${header_dir})
    message(FATAL_ERROR "/usr/include/${header_dir} is missing; scripts/setup.sh installs it")
  endif()
  file(CREATE_LINK /usr/include/${header_dir} ${web_include}/${header_dir} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_include})
target_compile_definitions(glm::glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
add_library(nlohmann_json_headers INTERFACE IMPORTED)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${web_include})
add_library(stb_headers INTERFACE IMPORTED)
target_include_directories(stb_headers SYSTEM INTERFACE ${web_include}/stb)

set(CHIMERA_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "Font of the overlay labels")
# web-include/ fills gaps of Emscripten 3.1.6's libc++ (coroutines in std, floats in charconv);
# the compiler's note that the coroutines live in std::experimental there is expected.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The loaders catch the JSON library's exceptions, which Emscripten only catches when asked.
add_compile_options(-fexceptions)
