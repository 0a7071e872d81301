# The document's content operations, read and written through Oxel.
target_sources(document_ops_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocContentTest.cpp)
