# Chord symbols, grids, trill lines, symbols and texts at events through Oxel text on staves of several heights.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EventAttachmentOxelUnitTest.cpp)
