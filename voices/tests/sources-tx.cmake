tavrin_add_test(voices_tx
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EventToolsTest.cpp
  DEPENDS tavrin_voices tavrin_files)
