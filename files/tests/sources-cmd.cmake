target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/native/SnapshotPartsTest.cpp)
