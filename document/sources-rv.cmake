target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceItemClicks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocItemClicks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffNotePlaces.cpp)
