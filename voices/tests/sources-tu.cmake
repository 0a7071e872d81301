# The voice's tuplets: made, timed, found, deleted, shown, laid out, drawn, dumped and copied.
target_sources(voices_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VoiceTupletTest.cpp)
