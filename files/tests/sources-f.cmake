# Round trips that once changed something, and the loader switch's further types.
target_sources(files_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RoundTripFaultsTest.cpp)
target_sources(files_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LoaderTypesTest.cpp)
target_sources(files_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocEditCommandsTest.cpp)
