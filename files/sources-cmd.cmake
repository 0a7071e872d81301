target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/native/SnapshotParts.cpp)
