# The voice reader's graphic shapes: at bars and events, glissandos, and the
# lines and rectangles between events. The shapes live in the layout library.
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oxel/voice/VoiceParserShapes.cpp)
target_link_libraries(tavrin_files PUBLIC $<TARGET_NAME_IF_EXISTS:tavrin_layout>)
