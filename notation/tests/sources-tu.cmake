# Where a tuplet's bracket goes and the ratio it writes into its events.
target_sources(notation_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TupletLayoutTest.cpp)
