target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PieceTranspose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceMultiRests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MasterStaffAlterations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MasterStaffClefs.cpp)
