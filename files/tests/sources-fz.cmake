# Damaged native files found by the fuzz targets, and the font heights they broke.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/native/DamagedFileFindingsTest.cpp)
