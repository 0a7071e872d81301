# Where a tuplet's bracket goes; the readers' tuplet under construction.
target_sources(tavrin_notation PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TupletLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PendingTuplet.cpp)
