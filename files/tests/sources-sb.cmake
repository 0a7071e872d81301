# The voice reader's graphic shapes.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/voice/VoiceParserShapesTest.cpp)
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ShapeVoiceFilesTest.cpp)
