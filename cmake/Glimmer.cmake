# Project-wide compile settings and the small helpers every folder uses.
include(GoogleTest)

set(GLIMMER_WARNINGS -Wall -Wextra -Wpedantic)
if(GLIMMER_WERROR)
  list(APPEND GLIMMER_WARNINGS -Werror)
endif()

if(GLIMMER_SANITIZE)
  # GCC leaves float-to-integer overflow out of "undefined"; conversions of file data must be checked.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Where the sample asset pack is built; tests and the host read it from here.
set(GLIMMER_PACK_DIR ${PROJECT_BINARY_DIR}/pack)
# Generated FlatBuffers headers.
set(GLIMMER_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
# Binary schemas (.bfbs), read by the asset-pack check to walk every table of every packaged file.
set(GLIMMER_SCHEMA_BFBS_DIR ${GLIMMER_GENERATED_DIR}/bfbs)

# glimmer_library(name SOURCES ... [LIBS ...])
# One static library per folder; includes are written from the project root ("data/MorvilData.h").
function(glimmer_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${GLIMMER_WARNINGS})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# glimmer_test(name SOURCES ... [LIBS ...] [ENVIRONMENT "VAR=value"] [NO_MAIN])
# A GoogleTest program; every test in it becomes a CTest test, and "<name>.whole" runs the program
# with all its tests in one process (so state one test leaves behind shows up in the next).
function(glimmer_test name)
  cmake_parse_arguments(ARG "NO_MAIN" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${GLIMMER_WARNINGS})
  target_link_libraries(${name} PRIVATE glimmer_testsupport ${ARG_LIBS} GTest::gmock)
  if(NOT ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE GLIMMER_PACK_DIR="${GLIMMER_PACK_DIR}")
  add_dependencies(${name} glimmer_pack)
  set(props TIMEOUT 300)
  if(ARG_ENVIRONMENT)
    # One variable only: test discovery does not carry a list through.
    list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
  add_test(NAME ${name}.whole COMMAND ${name})
  set_tests_properties(${name}.whole PROPERTIES ${props})
endfunction()

# glimmer_bench(name SOURCES ... [LIBS ...]): a Google Benchmark program, built with the tests, run by hand.
function(glimmer_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${GLIMMER_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE GLIMMER_PACK_DIR="${GLIMMER_PACK_DIR}")
  add_dependencies(${name} glimmer_pack)
endfunction()
