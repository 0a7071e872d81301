# Lengths between a staff 400 high, a staff and its steps.
target_sources(tavrin_document PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MasterStaffUnits.cpp)
