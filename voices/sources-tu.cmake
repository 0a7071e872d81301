# The voice's tuplets made from the events' values, laid out, drawn, dumped and copied.
target_sources(tavrin_voices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VoiceTupletLayout.cpp)
