list(APPEND LAYOUT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/DocPageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SystemDrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/HeaderLayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/FixedPageFramesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../text/tests/TextTestSupport.cpp)
