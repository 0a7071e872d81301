# Loading a style collection as one undo step.
target_sources(tavrin_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/undo/DocTextStyles.cpp)
