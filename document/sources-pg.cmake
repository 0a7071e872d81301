target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceHeaderLayout.cpp)
