target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/selection/SelectionMoveTest.cpp)
