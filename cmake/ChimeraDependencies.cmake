# Every dependency comes from Debian's packages (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Freetype REQUIRED)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# Dear ImGui with its SDL2 and OpenGL 3 backends, for the inspector.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# Debian's Bullet CMake config carries relative paths, so it is found through pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
if(NOT TARGET Bullet::Bullet)
  add_library(Bullet::Bullet INTERFACE IMPORTED)
  target_link_libraries(Bullet::Bullet INTERFACE PkgConfig::BULLET)
endif()

find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(glm::glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

find_path(NLOHMANN_JSON_INCLUDE_DIR nlohmann/json.hpp REQUIRED)
add_library(nlohmann_json_headers INTERFACE IMPORTED)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE ${NLOHMANN_JSON_INCLUDE_DIR})

find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(stb_headers INTERFACE IMPORTED)
target_include_directories(stb_headers SYSTEM INTERFACE ${STB_INCLUDE_DIR})

set(CHIMERA_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "Font of the overlay labels")
