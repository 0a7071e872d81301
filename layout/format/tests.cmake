list(APPEND LAYOUT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/CorpusFormatTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/DistanceTableTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/LineBreakingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/PieceFormatTest.cpp
)
# More or fewer systems per page.
list(APPEND LAYOUT_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/SystemsPerPageTest.cpp)
