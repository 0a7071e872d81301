# Records of bars, staves and the document written back; spacing entries; clicked values by staff type.
target_sources(document_ops_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UndoRecordsTest.cpp)
