target_sources(tavrin_document PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PieceFrame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PieceFrames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PieceView.cpp
)
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceSelectionCopy.cpp)
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceDumpAdapter.cpp)
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceDrawing.cpp)
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PieceRepair.cpp)
