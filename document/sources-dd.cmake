target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocViewOps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocPieceNeighbours.cpp)
