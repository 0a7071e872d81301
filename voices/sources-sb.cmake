# Shapes held at events are made by the event record's reader from the layout
# library's shape classes.
target_link_libraries(tavrin_voices PUBLIC $<TARGET_NAME_IF_EXISTS:tavrin_layout>)
