list(APPEND LAYOUT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/LineBaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/AnchoredShapesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/CurveAndGlissandoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/GuitarBendTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/FretLinesTest.cpp)
