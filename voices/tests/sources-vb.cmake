target_sources(voices_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EventServicesTest.cpp)
target_sources(voices_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VoiceOxelBarCommandsTest.cpp)
target_sources(voices_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VoiceBeamListTest.cpp)
