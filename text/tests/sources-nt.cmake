target_sources(text_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TextObjectToolsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScoreTextToolsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/VTextToolsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnapCollectorTest.cpp)
target_sources(text_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VTextRemoverTest.cpp)
