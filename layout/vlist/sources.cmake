# The vertical list's elements (the common base, skips and page breaks) and the
# fixed system frames of a piece's pages.
list(APPEND LAYOUT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VListElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageFrames.cpp)
