# Tests of the voice level of the Oxel reader.
target_sources(files_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/voice/VoiceParserTest.cpp)
