target_sources(commands_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocUndoTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection/BlockCopyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection/ConversionCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection/LyricsCommandsTest.cpp)
