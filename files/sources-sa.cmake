# The document reader's shape commands.
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oxel/document/DocShapes.cpp)
