# Slurs across layouts and stored forms, the symbol table, the symbol palette's
# model and the symbols' pop-ups.
target_sources(notation_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SlurModelTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicSymbolTableTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SymbolPaletteModelTest.cpp)
# Slurs in whole documents: laid out, saved natively and read back, and a
# document's slur script kept away from the system.
tavrin_add_test(notation_slurdoc
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SlurDocTest.cpp
  DEPENDS tavrin_files tavrin_commands)
