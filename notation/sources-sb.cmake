# Shapes spanning events are made by the voice's span reader from the layout
# library's shape classes.
target_link_libraries(tavrin_notation PUBLIC $<TARGET_NAME_IF_EXISTS:tavrin_layout>)
