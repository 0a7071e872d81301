target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PieceRollView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceHeaderTools.cpp)
