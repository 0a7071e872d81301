# The editing commands of the document reader's test scripts.
target_sources(tavrin_files PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oxel/document/DocEditCommands.cpp)
