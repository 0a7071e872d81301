# The line with a text at its start.
list(APPEND LAYOUT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextLine.cpp)
