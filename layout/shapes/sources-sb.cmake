# Line shapes and the shapes anchored to events, bars and spans.
list(APPEND LAYOUT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LineBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnchoredShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlissandoLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BezierCurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuitarBend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FretLines.cpp)
