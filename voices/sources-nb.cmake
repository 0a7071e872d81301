# Staff positions as lengths across staves; an event leaving its beam.
target_sources(tavrin_voices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StaffObjectLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventBeamFlags.cpp)
