list(APPEND LAYOUT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/CorpusFormatTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/DistanceTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/FormatStepsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/LineBreakingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PieceFormatTest.cpp
)
# The parts that formatting cuts at system lines: lines, beams, voltas; hand-placed staff rows.
list(APPEND LAYOUT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/SystemPartsTest.cpp)
# More or fewer systems per page.
list(APPEND LAYOUT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SystemsPerPageTest.cpp)
# The roll view's one system.
list(APPEND LAYOUT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/RollViewTest.cpp)
