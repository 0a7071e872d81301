# Tuplets through Oxel and the native file and back; the reader's tuplet under construction.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TupletFilesTest.cpp)
