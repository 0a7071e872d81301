target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarDump.cpp)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PieceBarEdits.cpp)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PiecePartLayout.cpp)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocPieceRuns.cpp)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StaffRecordExtras.cpp)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PieceAccessors.cpp)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocObject.cpp)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocNewPieces.cpp)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocCommandsExtra.cpp)
