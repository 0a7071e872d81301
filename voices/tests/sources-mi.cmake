tavrin_add_test(voices_mi
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VoicePlaybackTest.cpp
  DEPENDS tavrin_voices tavrin_files tavrin_midi)
