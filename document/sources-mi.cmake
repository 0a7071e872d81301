# The staff's MIDI settings and the tracks built from a piece come from the MIDI song model.
target_link_libraries(tavrin_document PUBLIC tavrin_midi)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChannelAllocator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceMidi.cpp)
