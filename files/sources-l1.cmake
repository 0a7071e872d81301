# The document reader's page-flow commands: page texts, skips and page breaks.
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oxel/document/DocPageFlow.cpp)
