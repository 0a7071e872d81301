# The document table's developer dump rows.
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tables/DocDumpRowsTest.cpp)
