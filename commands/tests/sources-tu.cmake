# Block copies take the tuplets of the copied bars along.
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/selection/BlockCopyTupletTest.cpp)
