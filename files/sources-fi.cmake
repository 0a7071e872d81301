# The "{name=value ...}" loop shared by the Oxel readers' blocks.
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oxel/NamedValues.cpp)
# Symbols on a staff's bar and on the bar of all staves.
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oxel/voice/VoiceParserBarSymbols.cpp)
