# Shapes held at events are made by the event record's reader from the layout
# library's shape classes; the event walks the shapes it holds.
target_sources(tavrin_voices PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EventShapes.cpp)
target_link_libraries(tavrin_voices PUBLIC $<TARGET_NAME_IF_EXISTS:tavrin_layout>)
