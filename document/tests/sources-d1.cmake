# Piece operations (transposition, multi-bar rests, accidentals by context, selection, clefs)
# on pieces read from Oxel text.
tavrin_add_test(document_d1
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PieceTransposeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PieceMultiRestsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PieceSelectionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MasterStaffContextTest.cpp
  DEPENDS tavrin_files tavrin_document)
