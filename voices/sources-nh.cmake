# Note-head previews: the half and the black head of each family in a small bitmap.
target_sources(tavrin_voices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/NoteHeadPreviews.cpp)
