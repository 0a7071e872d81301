# The document reader's music symbol commands.
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oxel/document/DocSymbols.cpp)
