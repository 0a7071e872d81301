target_sources(text_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VTextTest.cpp)
