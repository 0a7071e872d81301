# Loading native files: the steps after the stream is read.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/native/NativeLoadStepsTest.cpp)
# The Oxel writer's options and settings.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/document/DocWriterOptionsTest.cpp)
