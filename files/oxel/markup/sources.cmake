# The Oxel reader's text markup, lyrics and text parameter lists.
target_sources(tavrin_files PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LyricsList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LyricsReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextParameterReader.cpp
)
