# Ties around deleted bars, volta shapes on their bars, chord operations.
tavrin_add_test(voices_tv
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BarDeleteTiesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoltaSegmentBarsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChordHeadTablesTest.cpp
  DEPENDS tavrin_voices tavrin_layout tavrin_files tavrin_midi)
