# Chord aids, staff-line visibility and the other selection commands added alongside.
target_link_libraries(tavrin_commands PUBLIC $<TARGET_NAME_IF_EXISTS:tavrin_layout>)
target_sources(tavrin_commands PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/ChordAids.cpp)
target_sources(tavrin_commands PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/AnchorCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection/StaffBlockCommands.cpp)
