# Beams the voice reader leaves open, gives up or closes, and beams through Oxel, the document and Oxel.
tavrin_add_test(open_beam_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/voice/OpenBeamsOxelTest.cpp
  DEPENDS tavrin_files)
