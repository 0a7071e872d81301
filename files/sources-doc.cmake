# The document reader's commands that copy selections and blocks.
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oxel/document/DocCopyCommands.cpp)
