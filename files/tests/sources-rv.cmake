# The stored index of the active piece repaired when it lies outside the pieces.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ActivePieceIndexTest.cpp)
