# Imported targets for the libraries of the stack, all Debian packages (see scripts/setup).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(glm CONFIG REQUIRED)
add_library(tidebreak_glm INTERFACE)
target_link_libraries(tidebreak_glm INTERFACE glm::glm)
target_compile_definitions(tidebreak_glm INTERFACE GLM_ENABLE_EXPERIMENTAL GLM_FORCE_RADIANS)

pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# The GL entry points: libepoxy on the desktop, WebGL 2 in the browser build.
add_library(tidebreak_gl INTERFACE)
target_link_libraries(tidebreak_gl INTERFACE PkgConfig::EPOXY)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# civetweb's package config names a server binary Debian does not ship; find the library by hand.
find_path(CIVETWEB_INCLUDE_DIR civetweb.h REQUIRED)
find_library(CIVETWEB_LIBRARY civetweb REQUIRED)
add_library(civetweb::civetweb UNKNOWN IMPORTED)
set_target_properties(civetweb::civetweb PROPERTIES IMPORTED_LOCATION ${CIVETWEB_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${CIVETWEB_INCLUDE_DIR})

# voro++ and KissFFT ship no package config everywhere; find them by hand.
find_path(VORO_INCLUDE_DIR voro++.hh PATH_SUFFIXES voro++)
find_library(VORO_LIBRARY NAMES libvoro++.a voro++)
if(VORO_INCLUDE_DIR AND VORO_LIBRARY)
  add_library(voro::voro UNKNOWN IMPORTED)
  set_target_properties(voro::voro PROPERTIES IMPORTED_LOCATION ${VORO_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${VORO_INCLUDE_DIR})
endif()

pkg_check_modules(KISSFFT QUIET IMPORTED_TARGET kissfft-float)
if(NOT KISSFFT_FOUND)
  find_path(KISSFFT_INCLUDE_DIR kiss_fft.h PATH_SUFFIXES kissfft)
  find_library(KISSFFT_LIBRARY NAMES kissfft-float kissfft)
  if(KISSFFT_INCLUDE_DIR AND KISSFFT_LIBRARY)
    add_library(PkgConfig::KISSFFT UNKNOWN IMPORTED)
    set_target_properties(PkgConfig::KISSFFT PROPERTIES IMPORTED_LOCATION ${KISSFFT_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${KISSFFT_INCLUDE_DIR})
  endif()
endif()

# Debian's libstb ships the implementations compiled, so no unit defines STB_*_IMPLEMENTATION.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(stb::stb UNKNOWN IMPORTED)
set_target_properties(stb::stb PROPERTIES IMPORTED_LOCATION ${STB_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${STB_INCLUDE_DIR})

find_package(benchmark QUIET)
