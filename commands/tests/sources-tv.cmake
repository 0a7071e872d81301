# Block copies with volta offsets, on a formatted piece.
tavrin_add_test(commands_tv
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/selection/BlockCopyVoltaTest.cpp
  DEPENDS tavrin_commands tavrin_layout tavrin_files)
