# The piece's scaled fonts, walks, refreshes and placement; the staff commands; the document's
# style jobs; the named line and format commands; the staff's per-voice work and colour shapes;
# the piece's content and rehearsal-mark operations; the staff's bar queries for layout.
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceStaffCommands.cpp ${CMAKE_CURRENT_LIST_DIR}/DocStyleJobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocLineCommands.cpp ${CMAKE_CURRENT_LIST_DIR}/StaffVoiceForwards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffColorShapes.cpp ${CMAKE_CURRENT_LIST_DIR}/PieceBarOperations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarOperations.cpp)
# Clicks on a piece's page frames and roll view, and on the document's current page.
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceClickRouting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocPageClicks.cpp)
