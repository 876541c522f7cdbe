# The libraries of the web build, under the names the desktop build finds them by: SDL2 and its
# companions and FreeType from the folder tools/web/build-libs.sh fills (VELK_WEB_LIBS), the
# header-only libraries from Debian's headers (toml++ in its header-only form), and no threads.
# PhysicsFS has no place here: the web build reads the plain data folder (platform/store/).
set(VELK_WEB_LIBS "$ENV{VELK_WEB_LIBS}" CACHE PATH
    "The folder tools/web/build-libs.sh built SDL2 and its companions into")
if(NOT EXISTS "${VELK_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "No SDL2 for WebAssembly in '${VELK_WEB_LIBS}': build with tools/web/build.sh")
endif()

function(velk_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${VELK_WEB_LIBS}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

velk_web_library(SDL2::SDL2 SDL2)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${VELK_WEB_LIBS}/include/SDL2)
# SDL 2.26's audio for the browser wants two JavaScript helpers kept (their names start with a
# dollar sign, which no build tool passes on unharmed: they come from a file).
target_link_options(SDL2::SDL2 INTERFACE
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/sdl-audio-funcs.json)
velk_web_library(PkgConfig::FREETYPE freetype)
target_include_directories(PkgConfig::FREETYPE SYSTEM INTERFACE ${VELK_WEB_LIBS}/include/freetype2)
velk_web_library(PkgConfig::SDL2_EXTRA SDL2_image SDL2_mixer SDL2_ttf freetype)
target_link_libraries(PkgConfig::SDL2_EXTRA INTERFACE SDL2::SDL2)

add_library(Threads::Threads INTERFACE IMPORTED)

# Debian's header folders, each linked alone into the build tree so that nothing else from
# /usr/include is seen by the WebAssembly compiler.
set(velk_web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${velk_web_headers})
foreach(dir toml++ CLI nlohmann)
  if(EXISTS /usr/include/${dir})
    file(CREATE_LINK /usr/include/${dir} ${velk_web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
target_include_directories(tomlplusplus::tomlplusplus SYSTEM INTERFACE ${velk_web_headers})
# The page catches no exceptions (a throw ends it): toml++ reports a broken file by its result.
target_compile_definitions(tomlplusplus::tomlplusplus INTERFACE TOML_HEADER_ONLY=1 TOML_EXCEPTIONS=0)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${velk_web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${velk_web_headers})
