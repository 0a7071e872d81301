# Tests of the native document stream, its records, saving and undo snapshots.
target_sources(files_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/native/NativeTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native/NativeDocumentTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native/NativeSnapshotsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native/NativeRecordsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native/DocFileInfoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native/RestOffsetsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native/NativeFileHelpersTest.cpp)
