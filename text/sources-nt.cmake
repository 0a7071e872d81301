# The tools a click on a placed text asks for.
target_sources(tavrin_text PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TextObjectTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScoreTextTools.cpp ${CMAKE_CURRENT_LIST_DIR}/VTextTools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SnapCollector.cpp)
# A page text left empty by editing leaves the vertical list.
target_sources(tavrin_text PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VTextRemover.cpp)
