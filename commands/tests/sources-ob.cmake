# The document table's block rows with undo and redo, and its developer rows on the document.
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tables/DocBlockRowsTest.cpp)
