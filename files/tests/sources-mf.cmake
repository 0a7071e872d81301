# The voice reader's Time command: the meter record of every form.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/voice/TimeCommandBytesTest.cpp)
# The inner pedal changes of a pedal line in Oxel text.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/voice/PedalInnerBlocksTest.cpp)
# The name=value loop of the parameter tables.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ParameterBlockTest.cpp)
# The name=value blocks of tremolos, octave lines and pedal lines.
target_sources(files_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/voice/SpanBlocksTest.cpp)
