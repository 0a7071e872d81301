# The tests of the free graphic shapes: each helper's tests-<tag>.cmake.
file(GLOB _shape_test_lists ${CMAKE_CURRENT_LIST_DIR}/tests-*.cmake)
foreach(_list ${_shape_test_lists})
  include(${_list})
endforeach()
