target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TempoText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaffBarTexts.cpp)
