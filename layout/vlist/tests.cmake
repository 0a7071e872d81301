list(APPEND LAYOUT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/VListElementTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PageFramesTest.cpp
)
