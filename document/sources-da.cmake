# The piece's scaled fonts, walks, refreshes and placement; the staff commands; the document's
# style jobs; the named line and format commands; the staff's per-voice work and colour shapes.
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceStaffCommands.cpp ${CMAKE_CURRENT_LIST_DIR}/DocStyleJobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocLineCommands.cpp ${CMAKE_CURRENT_LIST_DIR}/StaffVoiceForwards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffColorShapes.cpp)
