# The libraries of the stack for the browser build: built from Debian's source packages into one
# prefix by scripts/web-libs (TIDEBREAK_WEB_LIBS), under the same target names as on the desktop.
set(TIDEBREAK_WEB_LIBS "${PROJECT_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH
  "Prefix of the libraries built for the browser by scripts/web-libs")
set(_web_include "${TIDEBREAK_WEB_LIBS}/include")
set(_web_lib "${TIDEBREAK_WEB_LIBS}/lib")
if(NOT EXISTS "${_web_lib}/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${TIDEBREAK_WEB_LIBS}: run scripts/web-libs first")
endif()

find_package(Threads REQUIRED)

# What emscripten 3.1.6's libc++ 13 lacks of C++20 (<coroutine>, floating-point <charconv>,
# atomic shared pointers), in front of its own headers.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include)

# tidebreak_web_library(<target> INCLUDES <dirs>... LIBS <archives>... [DEFINES <defs>...])
function(tidebreak_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(archives)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND archives "${_web_lib}/${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${archives}" INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

add_library(tidebreak_glm INTERFACE)
target_include_directories(tidebreak_glm SYSTEM INTERFACE ${_web_include})
target_compile_definitions(tidebreak_glm INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_RADIANS)

tidebreak_web_library(PkgConfig::SDL2 INCLUDES ${_web_include} ${_web_include}/SDL2 LIBS libSDL2.a)
tidebreak_web_library(PkgConfig::SDL2_MIXER INCLUDES ${_web_include} ${_web_include}/SDL2 LIBS libSDL2_mixer.a)
tidebreak_web_library(PkgConfig::SQLITE3 INCLUDES ${_web_include} LIBS libsqlite3.a)
tidebreak_web_library(PkgConfig::BULLET INCLUDES ${_web_include}/bullet
  LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a)
tidebreak_web_library(PkgConfig::SODIUM INCLUDES ${_web_include} LIBS libsodium.a)
tidebreak_web_library(civetweb::civetweb INCLUDES ${_web_include} LIBS libcivetweb.a)
tidebreak_web_library(voro::voro INCLUDES ${_web_include}/voro++ LIBS libvoro++.a)
tidebreak_web_library(PkgConfig::KISSFFT INCLUDES ${_web_include}/kissfft LIBS libkissfft-float.a
  DEFINES kiss_fft_scalar=float)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_web_include})

# WebGL 2 comes with emscripten's GL library, linked by the executable's flags.
add_library(tidebreak_gl INTERFACE)

# Debian's libstb ships the implementations compiled for the host; here they are compiled from
# the headers once.
add_library(tidebreak_stb_impl STATIC ${PROJECT_SOURCE_DIR}/cmake/web/StbImplementation.c)
target_include_directories(tidebreak_stb_impl SYSTEM PUBLIC ${_web_include}/stb)
add_library(stb::stb ALIAS tidebreak_stb_impl)

# C++ exceptions are caught in the engine (scene loads, coroutines): emscripten leaves catching off
# unless asked.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)

set(TIDEBREAK_WEB_OUTPUT "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the browser build's page goes")

# tidebreak_web_page(<target>): the executable as the page index.html with its .js, .wasm and .data
# (the font, at the path the engine reads it from) in TIDEBREAK_WEB_OUTPUT.
function(tidebreak_web_page target)
  set(page ${PROJECT_SOURCE_DIR}/app/web)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${TIDEBREAK_WEB_OUTPUT}
    LINK_DEPENDS "${page}/shell.html;${page}/pre.js;${page}/page.js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -sEXPORTED_RUNTIME_METHODS=ccall
    # SDL's audio and timers call emscripten's functions these name from their JavaScript (a file,
    # as their names start with a '$').
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/library-functions.json
    "SHELL:--shell-file ${page}/shell.html" "SHELL:--pre-js ${page}/pre.js" "SHELL:--post-js ${page}/page.js"
    "SHELL:--preload-file ${font}@${font}")
endfunction()
