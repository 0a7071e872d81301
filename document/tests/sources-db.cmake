# Developer dumps and piece operations read from Oxel text.
tavrin_add_test(document_db
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PieceDumpsTest.cpp
  DEPENDS tavrin_files tavrin_document)
target_sources(document_db_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceBarEditsTest.cpp)
