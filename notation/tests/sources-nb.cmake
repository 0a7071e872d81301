# The common part of spanned objects; beams: placement, slopes, parts and records with a staff.
tavrin_add_test(notation_beams
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpannedObjectBaseTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BeamStaffTest.cpp
  DEPENDS tavrin_notation)
# Changed beams through Oxel text and the native file.
tavrin_add_test(beam_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BeamFilesTest.cpp
  DEPENDS tavrin_files)
