target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarDump.cpp)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PieceBarEdits.cpp)
