# The document's pages: the frames placed on each page, its running texts, and
# the page's drawing; systems drawn with their editing marks and their clicks;
# the placing grids and the arrangement of pages in the window.
list(APPEND LAYOUT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DocPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemMarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemClick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BarNumberText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BookView.cpp)
# A click on the staff area asks the staff's voices for their lines, tuplets, beams and ties.
list(APPEND LAYOUT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/SystemVoiceClick.cpp)
# The item answers of a system: over it, the clef-change setter, the hit record, the item action.
list(APPEND LAYOUT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/SystemItemClick.cpp)
