list(APPEND LAYOUT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/DocPageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SystemDrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/HeaderLayoutTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/FixedPageFramesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/BookViewTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PageGridTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SystemClickTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SystemMarksTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PieceFrameDrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SystemBarPartsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/AttachmentDrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/BarAttachmentDrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/CorpusDrawPropertiesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../text/tests/TextTestSupport.cpp)
# The item answers of systems, page frames and the document; hover over action areas.
list(APPEND LAYOUT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SystemItemClickTest.cpp)
