# Tests of the Oxel reader's text markup, lyrics and text parameter lists.
target_sources(files_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/markup/LyricsReaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/markup/TextParameterReaderTest.cpp
)
