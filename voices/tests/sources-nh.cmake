target_sources(voices_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/NoteHeadPreviewsTest.cpp)
