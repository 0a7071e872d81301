target_sources(document_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocVListTest.cpp)
