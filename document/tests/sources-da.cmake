target_sources(document_ops_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocStyleJobsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceServicesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DocLineCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceBarOperationsTest.cpp)
target_sources(document_ops_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceClickRoutingTest.cpp)
