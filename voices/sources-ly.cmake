# The voice's lines and beams across system lines, drawn and clicked by bar; vocal beams;
# volta pieces with their text and click answers.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VoiceSpanTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceBeamSystems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoltaShapeTools.cpp)
