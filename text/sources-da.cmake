# The quiet consistency walk of the style table.
target_sources(tavrin_text PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TextStyleCheck.cpp)
