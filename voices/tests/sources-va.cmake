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

# Ties of a voice (open, toggled, across system lines, laid out, drawn, clicked, through Oxel),
# heads edited and previewed, the head record's glyph names, note events' lyric reach,
# tremolo record and glissando, and a voice's MusicXML bar.
tavrin_add_test(voices_va6
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VoiceTieRoundTripTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceTiePartsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SONoteHeadEditingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NoteRecordPartsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordOxelTextTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TieSystemPartsTest.cpp
  DEPENDS tavrin_voices tavrin_layout tavrin_files tavrin_midi tavrin_interchange)
