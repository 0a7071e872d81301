target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EventAdditions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoteSpelling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SONotePitch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SONoteTab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffSymbolDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceLyrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceLyricsPaste.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceStaffType.cpp)
