target_sources(tavrin_commands PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/BlockCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection/ConversionCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection/LyricsCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo/DocUndo.cpp)
