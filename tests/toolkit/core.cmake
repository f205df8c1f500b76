# SPDX-License-Identifier: GPL-3.0-or-later

# Tests of toolkit_core.
zulvano_test(tst_text_file LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_text_file.cpp
  LIBS toolkit_core Qt6::Test)
zulvano_test(tst_code_page LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_code_page.cpp
  LIBS toolkit_core Qt6::Test)
zulvano_test(tst_chosen_files LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_chosen_files.cpp
  LIBS toolkit_core Qt6::Test)
