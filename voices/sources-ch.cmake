target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChordAnchors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChordArpeggio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChordLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoteEventClef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceSpanExtent.cpp)
