# The document's content operations: paragraphs, listings, pictures, shapes, the title page,
# the table of contents and the chord and grid lists.
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocContent.cpp)
# The work a staff hands to all its bars; the piece's staff forwards and staff defaults.
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StaffBarWork.cpp)
# Laying out the active piece again.
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocActivePiece.cpp)
