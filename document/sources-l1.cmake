# The document's vertical list, page format and page fields.
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocVList.cpp)
