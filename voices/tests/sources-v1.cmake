tavrin_add_test(voices_v1
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EventAdditionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SONotePitchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StaffRecordsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceLyricsTest.cpp
  DEPENDS tavrin_voices tavrin_files)
