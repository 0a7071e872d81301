target_sources(document_ops_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StaffNotePlacesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocActiveCursorTest.cpp)
