# SPDX-License-Identifier: GPL-3.0-or-later

# Fault injection into every file operation of the toolkit's writers and readers, and
# hostile files.
zulvano_test(tst_file_faults LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_file_faults.cpp ${CMAKE_CURRENT_LIST_DIR}/fault_points.h
  LIBS toolkit_pictures test_support Qt6::Test)
zulvano_test(tst_hostile_files LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_hostile_files.cpp
  LIBS toolkit_pictures Qt6::Test)
# The program's own files with whatever stands at their paths, and the size limit of reading.
zulvano_test(tst_own_files LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_own_files.cpp
          ${PROJECT_SOURCE_DIR}/tests/support/planted_paths.h
  LIBS toolkit_core Qt6::Test)
