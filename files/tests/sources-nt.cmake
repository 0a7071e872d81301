# A piece's chord-style keys and lines with a text, read and written as Oxel.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ChordStyleOxelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLineOxelTest.cpp)
