# Slurs through Oxel text and back, on normal and scaled staves.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SlurOxelTest.cpp)
