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

# Unity builds: each library and test program is compiled in chunks of
# TAVRIN_UNITY_BATCH sources, one compiler run per chunk. The headers a chunk
# shares are parsed once, which makes a cold build several times cheaper. A
# developer who rebuilds single files all day turns it off for their own build
# folder (ccache then hits per file); the code must build both ways, so names
# in anonymous namespaces are unique within a folder.
option(TAVRIN_UNITY "Compile libraries and test programs as unity chunks" ON)
set(TAVRIN_UNITY_BATCH 16 CACHE STRING "Sources per unity chunk")
set(CMAKE_UNITY_BUILD ${TAVRIN_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${TAVRIN_UNITY_BATCH})
# GCC takes a file included into a chunk for a header, and a test fixture in
# an anonymous namespace there for a header's mistake.
if(TAVRIN_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tavrin_warnings INTERFACE -Wno-subobject-linkage)
endif()

# tavrin_add_library(name SOURCES ... DEPENDS ... PRIVATE_DEPENDS ...)
# builds the static library tavrin_<name>.
function(tavrin_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(tavrin_${name} STATIC ${A_SOURCES})
  target_include_directories(tavrin_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(tavrin_${name} PUBLIC ${A_DEPENDS}
                        PRIVATE tavrin_warnings ${A_PRIVATE_DEPENDS})
endfunction()

# The settings every test program is compiled with.
add_library(tavrin_test_settings INTERFACE)
target_include_directories(tavrin_test_settings INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(tavrin_test_settings INTERFACE
  TAVRIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  TAVRIN_CORPUS_DIR="${TAVRIN_CORPUS_DIR}"
  TAVRIN_FONT_DIR="${TAVRIN_BUILD_FONT_DIR}")
# Test programs are compiled without optimisation: the large table-driven
# test files take several times longer to compile at -O2, and the tests
# gain nothing from speed (benchmarks live in bench/).
target_compile_options(tavrin_test_settings INTERFACE -O0)
target_link_libraries(tavrin_test_settings INTERFACE GTest::gtest GTest::gmock)

# The seed of the shuffled test order. CTest runs one fixed shuffled order, so
# a landing is never refused by an order nobody can repeat; 0 takes a new seed
# on every run, for hunting tests that depend on one another. Each program
# prints the seed it used, and GTEST_RANDOM_SEED in the environment (or
# --gtest_random_seed) repeats an order.
set(TAVRIN_TEST_SEED 1 CACHE STRING "Seed of the shuffled test order (0: a new one each run)")
# Registers each GoogleTest case as its own CTest test, as before the programs
# ran shuffled: for choosing single cases with ctest -R. Slow (one process per case).
option(TAVRIN_TEST_CASES "Register every test case with CTest (one process each)" OFF)

# tavrin_add_test(name SOURCES ... DEPENDS ... [SHARDS n]) builds the test
# program <name>_tests. CTest runs each program once with its cases in shuffled
# order, so a test that depends on what another left behind is found; the
# program lists its cases with --gtest_list_tests. A program given SHARDS runs
# as n CTest tests <name>_tests_shard<i>, each a share of its cases (GoogleTest's
# sharding), so that one long program does not hold the whole run up.
function(tavrin_add_test name)
  cmake_parse_arguments(A "" "SHARDS" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name}_tests ${A_SOURCES})
  # Links the program-wide state registrations of its libraries (testing/state).
  set_target_properties(${name}_tests PROPERTIES TAVRIN_TEST_PROGRAM ON)
  target_link_libraries(${name}_tests PRIVATE tavrin_test_main ${A_DEPENDS} tavrin_testing
                        tavrin_test_settings tavrin_warnings)
  # A program that drives widgets through QTest also puts QTest's own state back.
  if("Qt6::Test" IN_LIST A_DEPENDS)
    target_sources(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/Lib/tests/state/QtTestState.cpp)
  endif()
  # The environment the tests need is set by cmake/TestMain.cpp.
  if(TAVRIN_TEST_CASES)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST)
  else()
    set(seed)
    if(NOT TAVRIN_TEST_SEED EQUAL 0)
      set(seed --gtest_random_seed=${TAVRIN_TEST_SEED})
    endif()
    if(A_SHARDS GREATER 1)
      math(EXPR last "${A_SHARDS} - 1")
      foreach(shard RANGE ${last})
        add_test(NAME ${name}_tests_shard${shard} COMMAND ${name}_tests --gtest_shuffle ${seed} --gtest_brief=1)
        set_tests_properties(${name}_tests_shard${shard} PROPERTIES LABELS tests
          ENVIRONMENT "GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${shard}")
      endforeach()
    else()
      add_test(NAME ${name}_tests COMMAND ${name}_tests --gtest_shuffle ${seed} --gtest_brief=1)
      set_tests_properties(${name}_tests PROPERTIES LABELS tests)
    endif()
  endif()
endfunction()

# tavrin_add_layer_check(library BELOW libraries... SYSTEM files...) registers
# the CTest test <library>_names_no_higher_symbol: every symbol the library
# leaves undefined is its own, a library's BELOW it or a SYSTEM library's (a
# shell check over nm; no program to build).
function(tavrin_add_layer_check library)
  cmake_parse_arguments(A "" "" "BELOW;SYSTEM" ${ARGN})
  set(below)
  foreach(lib IN LISTS A_BELOW)
    list(APPEND below $<TARGET_FILE:${lib}>)
  endforeach()
  add_test(NAME ${library}_names_no_higher_symbol
    COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/NamesNoHigherSymbol.sh ${CMAKE_NM} ${CMAKE_CXX_COMPILER}
            ${library} $<TARGET_FILE:${library}> ${below} -- ${A_SYSTEM})
  set_tests_properties(${library}_names_no_higher_symbol PROPERTIES LABELS layering)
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

# tavrin_add_model_layer_check(library [SYSTEM files...]): the layer check of
# one of the model's libraries, which may name the model libraries below it
# (TAVRIN_MODEL_BELOW_<library> in the top CMakeLists.txt) and the libraries
# below the model; a library above the model may name the whole model.
function(tavrin_add_model_layer_check library)
  cmake_parse_arguments(A "" "" "SYSTEM" ${ARGN})
  set(model ${TAVRIN_MODEL_LIBRARIES})
  if(DEFINED TAVRIN_MODEL_BELOW_${library})
    set(model ${TAVRIN_MODEL_BELOW_${library}})
  endif()
  tavrin_add_layer_check(${library} BELOW ${model} ${TAVRIN_BELOW_MODEL} SYSTEM ${TAVRIN_MODEL_SYSTEM_FILES} ${A_SYSTEM})
endfunction()
