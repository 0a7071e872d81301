# The line with a text at its start; line kinds drawn with the page's own routines.
list(APPEND LAYOUT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/TextLineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/LineKindsDrawTest.cpp)
