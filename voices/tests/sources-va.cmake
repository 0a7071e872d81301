target_sources(voices_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChordStaffSideTest.cpp)

# A staff's upkeep around its voices: filled rests, two voices settled by the piece's
# preparation, spans across lines and around deleted events and bars, volta pieces, meter
# changes and the staff's track.
tavrin_add_test(voices_va
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StaffVoiceUpkeepTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceSpanDetachTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceSpanListTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoltaShapeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PieceMeterChangeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaffMidiTrackTest.cpp
  DEPENDS tavrin_voices tavrin_layout tavrin_files tavrin_midi)
