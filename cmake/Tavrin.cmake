# Tavrin.cmake: the build functions every folder uses.

add_library(tavrin_warnings INTERFACE)
target_compile_options(tavrin_warnings INTERFACE -Wall -Wextra)
# GCC 12 reports -Wrestrict falsely on std::string concatenation at high
# optimisation (its own bug 105329); the noise would hide real warnings.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tavrin_warnings INTERFACE -Wno-restrict)
endif()

# Fuzzing always runs under the sanitizers: a fault must stop the run where it happens.
if(TAVRIN_SANITIZE OR TAVRIN_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Line tables are all a sanitizer report needs; full debug information made
  # the test programs of this build several gigabytes together.
  add_compile_options(-g1)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TAVRIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVRIN_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Every library is instrumented for coverage; only the fuzz programs link
  # libFuzzer's own main().
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The shared corpus of public MusicXML and MIDI files lies beside a developer's
# clone; a user's clone has none and the tests that want it skip.
get_filename_component(TAVRIN_CORPUS_DIR "${PROJECT_SOURCE_DIR}/../shared/corpus" ABSOLUTE)

# The music font: scripts/setup fetches it into TAVRIN_SETUP_FONT_DIR; it is
# copied into the build folder's "fonts" at configure time, so the tests and
# the built program find it in their own build folder wherever that lies.
set(TAVRIN_SETUP_FONT_DIR "${PROJECT_SOURCE_DIR}/build/fonts" CACHE PATH
    "Folder where scripts/setup puts the music font")
set(TAVRIN_BUILD_FONT_DIR "${PROJECT_BINARY_DIR}/fonts")
foreach(font_file bravura.otf metadata.json LICENSE.txt)
  if(EXISTS "${TAVRIN_SETUP_FONT_DIR}/${font_file}"
     AND NOT TAVRIN_SETUP_FONT_DIR STREQUAL TAVRIN_BUILD_FONT_DIR)
    configure_file("${TAVRIN_SETUP_FONT_DIR}/${font_file}" "${TAVRIN_BUILD_FONT_DIR}/${font_file}" COPYONLY)
  endif()
endforeach()

# tavrin_add_library(name SOURCES ... DEPENDS ... PRIVATE_DEPENDS ...)
# builds the static library tavrin_<name>.
function(tavrin_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(tavrin_${name} STATIC ${A_SOURCES})
  target_include_directories(tavrin_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tavrin_${name} PUBLIC ${A_DEPENDS}
                        PRIVATE tavrin_warnings ${A_PRIVATE_DEPENDS})
endfunction()

# tavrin_add_test(name SOURCES ... DEPENDS ...) builds the test program
# <name>_tests and registers each of its GoogleTest cases with CTest.
function(tavrin_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name}_tests ${A_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/TestMain.cpp)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_tests PRIVATE ${A_DEPENDS} tavrin_testing tavrin_warnings
                        GTest::gtest GTest::gmock)
  target_compile_definitions(${name}_tests PRIVATE
    TAVRIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TAVRIN_CORPUS_DIR="${TAVRIN_CORPUS_DIR}"
    TAVRIN_FONT_DIR="${TAVRIN_BUILD_FONT_DIR}")
  # Test programs are compiled without optimisation: the large table-driven
  # test files take several times longer to compile at -O2, and the tests
  # gain nothing from speed (benchmarks live in bench/).
  target_compile_options(${name}_tests PRIVATE -O0)
  # The environment the tests need is set by cmake/TestMain.cpp.
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST)
endfunction()

# tavrin_add_fuzzer(name SOURCES ... DEPENDS ...) builds the libFuzzer program
# <name> when TAVRIN_FUZZ is on (scripts/fuzz-* configure and run it); it is
# never part of the tests.
function(tavrin_add_fuzzer name)
  if(NOT TAVRIN_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPENDS} tavrin_warnings)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
