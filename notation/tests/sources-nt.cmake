target_sources(notation_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MusicStringTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TupletEditTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SymbolToolsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicSymbolDrawTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ElementToolsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TupletPartsTest.cpp)

# Free symbols, bar attachments read back, the lyric base line and chord colours:
# tests that read and write whole documents.
tavrin_add_test(notation_doc
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NotationDocTest.cpp
  DEPENDS tavrin_files tavrin_commands)
# Loading a style collection as one undo step.
target_sources(notation_doc_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StyleImportDocTest.cpp)
# The grid and chord styles a piece owns.
target_sources(notation_doc_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocumentStylesTest.cpp)
# The context menus of wedges and slurs, each choice one undo step.
target_sources(notation_doc_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SpanMenusDocTest.cpp)
