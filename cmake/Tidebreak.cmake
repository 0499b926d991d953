# Shared build helpers.

function(tidebreak_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12's -Wrestrict misfires inside libstdc++'s string concatenation at -O3 (it reports
  # overlaps of 2^63 bytes in plain `"text" + std::string`), which -Werror turns into a failed build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(TIDEBREAK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tidebreak_library(<name> [DEPS <targets>...] [SYSTEM_DEPS <targets>...])
# Builds every .cpp of the calling folder into a static library named after the folder's path.
function(tidebreak_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
  tidebreak_warnings(${name})
endfunction()

# tidebreak_test(<name> SOURCES <files>... DEPS <targets>... [LABELS <labels>...])
function(tidebreak_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  tidebreak_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
endfunction()
