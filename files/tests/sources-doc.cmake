# The document reader's commands that copy selections and blocks; split voices and
# transposing staves through Oxel.
target_sources(files_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocCopyCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SplitJoinVoicesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransposedStaffOxelTest.cpp)
