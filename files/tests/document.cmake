# Tests of the document reader and the document writer.
target_sources(files_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/document/DocPiecesTest.cpp)
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/document/DocRoundTripTest.cpp)
