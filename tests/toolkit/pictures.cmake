# SPDX-License-Identifier: GPL-3.0-or-later

# Tests of toolkit_pictures.
zulvano_test(tst_picture_file LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_picture_file.cpp ${CMAKE_CURRENT_LIST_DIR}/bmp_builder.h
  LIBS toolkit_pictures Qt6::Test)
# tst_picture_print answers the print preview with the scripted dialogs of test_support.
zulvano_test(tst_picture_print LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_picture_print.cpp
  LIBS toolkit_pictures test_support Qt6::Test)
