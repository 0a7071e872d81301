# The shape base, the factory, the rectangle kinds, pictures and the shape
# element of the vertical list.
list(APPEND LAYOUT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ShapeBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RectShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineShapeFactories.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VShape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtraRects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnapShapes.cpp)
