# Tests of the voice level of the Oxel reader.
target_sources(files_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/voice/VoiceParserTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voice/VoiceParserEventsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voice/VoiceParserBarsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voice/VoiceParserSpansTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voice/VoiceRoundTripTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voice/VoiceParserCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voice/VoiceParserLinesTest.cpp)
