target_sources(document_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceUpdateTest.cpp)
target_sources(document_ops_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BarAdditionsTest.cpp)
target_sources(document_ops_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceUtilitiesTest.cpp)
