# SPDX-License-Identifier: GPL-3.0-or-later

zulvano_test(tst_color_grid LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_color_grid.cpp
  LIBS toolkit_colorgrid Qt6::Test)
