# The voice level of the Oxel reader.
target_sources(tavrin_files PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NoteStatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceReadState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceParserEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceParserBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceParserSpans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceParserGroups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceParserSlurs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceParserLater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceParserAdditions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceParserLines.cpp)
