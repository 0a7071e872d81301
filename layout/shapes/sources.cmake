# Free graphic shapes. Each helper working here keeps its own list in
# sources-<tag>.cmake (list(APPEND LAYOUT_SOURCES ...)) and tests-<tag>.cmake
# (list(APPEND LAYOUT_TEST_SOURCES ...)), so one list never names another's
# uncommitted files.
file(GLOB _shape_source_lists ${CMAKE_CURRENT_LIST_DIR}/sources-*.cmake)
foreach(_list ${_shape_source_lists})
  include(${_list})
endforeach()
