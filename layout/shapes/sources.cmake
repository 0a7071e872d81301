# Free graphic shapes: the shape base, the rectangle kinds, pictures and the
# factory that makes a shape from its stored type id.
list(APPEND LAYOUT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ShapeBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RectShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineShapeFactories.cpp)
