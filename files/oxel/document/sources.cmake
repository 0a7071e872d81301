# Further sources of the document reader and the document writer.
target_sources(tavrin_files PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocPieces.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocBlocks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocTestCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocImports.cpp)
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocWriter.cpp)
