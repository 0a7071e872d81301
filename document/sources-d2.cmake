# Update flags and refresh, grouping operations, bar additions, piece utilities and named commands.
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PieceUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceGroupingOps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MasterBarAdditions.cpp
)
target_sources(tavrin_document PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HandleButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PieceUtilities.cpp
)
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocCommandMethods.cpp)
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocVisitors.cpp)
