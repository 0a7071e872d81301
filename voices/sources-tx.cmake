# The tools a click on a chord, a rest, a bar rest or a bar repeat asks for.
target_sources(tavrin_voices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EventTools.cpp)
