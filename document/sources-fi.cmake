target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocFileSteps.cpp)
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceFileRecords.cpp)
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceAfterReading.cpp)
