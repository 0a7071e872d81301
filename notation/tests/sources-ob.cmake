# The readers' stack of open beams; the bars a beam lies in and the last bar of a system line.
tavrin_add_test(notation_ob
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OpenBeamStackTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BeamBarsTest.cpp
  DEPENDS tavrin_notation)
