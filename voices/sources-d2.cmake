# Staff groupings: brackets, braces and barline groups.
target_sources(tavrin_voices PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StaffGrouping.cpp
)
