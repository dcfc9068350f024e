# The web build's libraries (emcmake, the web preset): the C libraries built for
# WebAssembly by scripts/web-libs.sh and the header-only ones linked into the same
# prefix. They stand in as the same targets the Linux build finds with find_package
# and pkg-config, so that engine/ builds unchanged.
set(ESCAPE_WEB_LIBS "${PROJECT_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH "scripts/web-libs.sh's prefix")
if(NOT EXISTS "${ESCAPE_WEB_LIBS}/.done")
  message(FATAL_ERROR "the web libraries are not built: run scripts/web-libs.sh (or scripts/web.sh)")
endif()
set(web_include "${ESCAPE_WEB_LIBS}/include")
set(web_lib "${ESCAPE_WEB_LIBS}/lib")

function(web_library name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${W_LIBS}")
endfunction()

web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}/host")
web_library(glm::glm INCLUDES "${web_include}/host")
web_library(PkgConfig::STB INCLUDES "${web_include}/host/stb" LIBS "${web_lib}/libstb.a")
web_library(PkgConfig::PNG INCLUDES "${web_include}" LIBS "${web_lib}/libpng.a;${web_lib}/libz.a")
web_library(PkgConfig::SDL2 INCLUDES "${web_include};${web_include}/SDL2"
            LIBS "${web_lib}/libSDL2_ttf.a;${web_lib}/libfreetype.a;${web_lib}/libSDL2_mixer.a;${web_lib}/libSDL2.a")

# The C++20 coroutine names over the toolchain's experimental ones.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/engine/platform/web/compat")
# It warns on every coroutine that those names are going away in later releases.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
