# SPDX-License-Identifier: GPL-3.0-or-later

# The colour settings file under failing files and hostile content.
zulvano_test(tst_color_settings_faults LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_color_settings_faults.cpp
          ${CMAKE_CURRENT_LIST_DIR}/form_fixture.h
          ${PROJECT_SOURCE_DIR}/tests/toolkit/fault_points.h
  LIBS window test_support Qt6::Test)
# Whatever stands at the names of the program's own files: links, pipes, folders, files over
# the size limit. Every planted thing lives in the test's temporary folder.
zulvano_test(tst_own_files_window LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_own_files_window.cpp
          ${CMAKE_CURRENT_LIST_DIR}/form_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/drawing_fixture.h
          ${PROJECT_SOURCE_DIR}/tests/support/planted_paths.h
  LIBS window test_support Qt6::Test)
