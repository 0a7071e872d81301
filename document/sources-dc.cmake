# The document's content operations: paragraphs, listings, pictures, shapes, the title page,
# the table of contents and the chord and grid lists.
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocContent.cpp)
