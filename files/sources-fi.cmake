# The "{name=value ...}" loop shared by the Oxel readers' blocks.
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oxel/NamedValues.cpp)
