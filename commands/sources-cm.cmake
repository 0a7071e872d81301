# Chord aids, staff-line visibility and the other selection commands added alongside.
target_link_libraries(tavrin_commands PUBLIC $<TARGET_NAME_IF_EXISTS:tavrin_layout>)
target_sources(tavrin_commands PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/ChordAids.cpp)
target_sources(tavrin_commands PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/AnchorCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection/StaffBlockCommands.cpp)
# The velocity and MIDI-data dialogs over the selection, and the pool handlers added with them.
target_sources(tavrin_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/selection/SelectionDialogs.cpp)
target_sources(tavrin_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pool/PoolHandlers.cpp)
target_sources(tavrin_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/undo/PieceDataCommands.cpp)
target_sources(tavrin_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/undo/PositionCommands.cpp)
target_sources(tavrin_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/undo/VTextCommand.cpp)
# Bar, staff, document and lyrics records for undo; notes, heads, event moves and texts added
# by the score's tools; the developer's test commands.
target_sources(tavrin_commands PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/undo/BarStaffRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo/DocDataCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo/LyricsPosCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo/NoteEditCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo/TextAddCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pool/DeveloperCommands.cpp)
