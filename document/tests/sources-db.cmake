# Developer dumps and piece operations read from Oxel text.
tavrin_add_test(document_db
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PieceDumpsTest.cpp
  DEPENDS tavrin_files tavrin_document)
target_sources(document_db_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceBarEditsTest.cpp)
target_sources(document_db_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceJoinsTest.cpp)
target_sources(document_db_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocPieceRunsTest.cpp)
target_sources(document_db_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SmallBarRecordsTest.cpp)
target_sources(document_db_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StaffRecordExtrasTest.cpp)
target_sources(document_db_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceAccessorsTest.cpp)
target_sources(document_db_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocObjectTest.cpp)
