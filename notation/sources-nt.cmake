# Free symbols of the vertical list; glyph strings and fret numerals.
target_sources(tavrin_notation PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VSymbol.cpp ${CMAKE_CURRENT_LIST_DIR}/MusicString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TupletEdit.cpp ${CMAKE_CURRENT_LIST_DIR}/SymbolTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ElementTools.cpp ${CMAKE_CURRENT_LIST_DIR}/SpanMenus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TupletParts.cpp)
