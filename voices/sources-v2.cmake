# Staff geometry, lead widths and the drawing of staves, keys, bar leads and chords.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChordDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeySignature.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LeadRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarLeads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffGeometry.cpp)
