# The document's pages: the frames placed on each page, its running texts, and
# the page's drawing.
list(APPEND LAYOUT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/DocPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemDraw.cpp)
