target_sources(voices_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VoiceOxelSettingsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarTextsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceChainTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventDumpTest.cpp)
