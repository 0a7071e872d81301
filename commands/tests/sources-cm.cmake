target_sources(commands_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/ChordAidsTest.cpp)
target_sources(commands_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/selection/StaffBlockCommandsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selection/AnchorCommandsTest.cpp)
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VTextCommandTest.cpp)
# Records of bars, staves, the document and lyrics; adding notes, heads and texts; moving events.
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RecordEditCommandsTest.cpp)
# The developer's test commands run by name.
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pool/DeveloperCommandsTest.cpp)
# Page elements, voice switching and systems per page run by name.
target_sources(commands_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pool/PageAndVoiceCommandsTest.cpp)
