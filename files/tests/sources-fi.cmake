# Loading native files: the steps after the stream is read.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/native/NativeLoadStepsTest.cpp)
# The Oxel writer's options and settings.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/document/DocWriterOptionsTest.cpp)
# Grids, page frames and staff positions in files; the piece's layout copy; the wait cursor.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/native/LayoutRecordsTest.cpp)
# capella files through the program's own reader: the format check.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CapellaThreeImportTest.cpp)
# The "{name=value ...}" blocks of the readers, read by one routine.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/voice/NamedValueBlocksTest.cpp)
# The recording tempo and factor of a piece in Oxel text.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/document/RecordSettingsOxelTest.cpp)
# The swing byte of a bar and the old DynEnd word.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/voice/BarSwingAndWedgeEndTest.cpp)
# Warnings and errors of the voice reader's commands at events.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/voice/EventCommandMessagesTest.cpp)
# The first values of the web export and part extraction records.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/document/ExportRecordsDefaultsTest.cpp)
# Symbols on a staff's bar and on the bar of all staves in Oxel text.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/voice/BarSymbolsOxelTest.cpp)
