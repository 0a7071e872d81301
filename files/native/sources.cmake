# The native document stream: reading and writing documents, saving, undo snapshots.
target_sources(tavrin_files PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NativeDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeSnapshots.cpp)
target_link_libraries(tavrin_files PUBLIC tavrin_commands)
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocFileInfo.cpp)
target_sources(tavrin_files PRIVATE ${CMAKE_CURRENT_LIST_DIR}/NativeFileHelpers.cpp)
