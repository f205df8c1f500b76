# The colour settings file under failing files and hostile content.
zulvano_test(tst_color_settings_faults LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_color_settings_faults.cpp
          ${CMAKE_CURRENT_LIST_DIR}/form_fixture.h
          ${PROJECT_SOURCE_DIR}/tests/toolkit/fault_points.h
  LIBS window test_support Qt6::Test)
