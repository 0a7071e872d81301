# Slurs, shapes and glissandos through Oxel text on staves of several heights.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StaffUnitOxelTest.cpp)
