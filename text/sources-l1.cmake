# Page texts: the text paragraphs of the document's vertical list.
target_sources(tavrin_text PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VText.cpp)
target_link_libraries(tavrin_text PUBLIC tavrin_layout)
