target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/document/PageFlowTest.cpp)

# What the MusicXML import leaves on the pages (page texts of the report and of
# later pages' credits) is checked with the page-flow tests.
target_sources(files_tests PRIVATE ${CMAKE_SOURCE_DIR}/interchange/musicxml/tests/PageTextImportTest.cpp)
target_link_libraries(files_tests PRIVATE tavrin_musicxml)
