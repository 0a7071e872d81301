# The readers' stack of open beams; the bars a beam lies in.
target_sources(tavrin_notation PRIVATE ${CMAKE_CURRENT_LIST_DIR}/OpenBeamStack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BeamBars.cpp)
