# Staff meters over a block, the selection dialogs, pool handlers and piece-record undo.
target_sources(commands_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/StaffMeterAndDialogsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pool/PoolHandlersTest.cpp)
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PositionCommandsTest.cpp)
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ClefShiftCommandTest.cpp)
