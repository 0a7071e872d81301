# Graphic shapes in native documents and in Oxel.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ShapeFilesTest.cpp)
