# Staff geometry, lead widths and the drawing of staves, keys, bar leads and chords.
target_sources(voices_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChordDrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeySignatureTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarDrawTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarLeadsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffGeometryTest.cpp)
