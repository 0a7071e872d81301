target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VoiceBarParts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffObjectDrawing.cpp)
