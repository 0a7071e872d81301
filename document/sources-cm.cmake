# The editable records of bars, staves and the document for undo; spacing entries by time;
# a new text paragraph at a place of the flow.
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MasterBarUndo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MasterStaffUndo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocDataRecord.cpp)
