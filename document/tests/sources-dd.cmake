target_sources(document_db_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocViewOpsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocPieceNeighboursTest.cpp)
