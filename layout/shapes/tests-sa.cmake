list(APPEND LAYOUT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/RectBaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/VShapeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ShapeDrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PictureShapesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ExtraRectsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/SnapShapesTest.cpp)
