# Beams cut at system lines, vocal beams, automatic beams by meter, clicks on a voice's
# lines of a bar, and volta pieces with their text and clicks.
tavrin_add_test(voices_ly
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VoiceBeamSystemsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoltaShapeToolsTest.cpp
  DEPENDS tavrin_voices tavrin_layout tavrin_files)
