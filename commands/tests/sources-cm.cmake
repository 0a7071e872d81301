target_sources(commands_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/ChordAidsTest.cpp)
target_sources(commands_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/StaffBlockCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection/AnchorCommandsTest.cpp)
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VTextCommandTest.cpp)
