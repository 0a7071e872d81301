list(APPEND LAYOUT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BarListSprings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DistanceTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayoutFormatter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineBreaking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceFormatDriver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceLineBreaking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PiecePages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PiecePrepare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceWidths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemLine.cpp
)
# After line breaking: the voices' lines, beams and voltas per system; hand-set staff rows.
list(APPEND LAYOUT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PieceSpanSteps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemRows.cpp)
# More or fewer systems per page: the steps of the system distance.
list(APPEND LAYOUT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SystemsPerPage.cpp)
# The roll view's one system.
list(APPEND LAYOUT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/PieceSingleSystem.cpp)
