# The active piece's lock, the view focus and the document's view request.
tavrin_add_test(document_v1
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ViewRecordsTest.cpp
  DEPENDS tavrin_document tavrin_files)
