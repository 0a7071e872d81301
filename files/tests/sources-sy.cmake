# Music symbols of the vertical list in Oxel and native documents.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SymbolFilesTest.cpp)
