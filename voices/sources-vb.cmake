# Services shared by every event kind.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EventServices.cpp)
# The voice's operations on its beam list.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VoiceBeamList.cpp)
