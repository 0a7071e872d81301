# The staff's MIDI settings and the tracks built from a piece come from the MIDI song model.
target_link_libraries(tavrin_document PUBLIC tavrin_midi)
