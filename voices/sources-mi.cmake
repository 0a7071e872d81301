# Playback data of a voice and the ornament expansion, written into the MIDI song model's tracks.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChordOrnament.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoicePlayback.cpp)
target_link_libraries(tavrin_voices PUBLIC tavrin_midi)
