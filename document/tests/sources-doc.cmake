# Page frames, the roll view, cursors and clicks, and the developer dumps of pieces
# formatted by the layout library.
tavrin_add_test(document_doc
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PieceFrameTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PieceViewTest.cpp
  DEPENDS tavrin_layout tavrin_files tavrin_document)
