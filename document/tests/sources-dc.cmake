# The document's content operations, read and written through Oxel.
target_sources(document_ops_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocContentTest.cpp)
# Staves and voices of a piece; the work a staff hands to its bars.
target_sources(document_ops_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceStaffEditsTest.cpp)
