# The piece's and the document's native records, their settings tables, and the export records stored with the document.
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocNative.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceNative.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HTMLExportSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartExtractionData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RestOffsets.cpp)
