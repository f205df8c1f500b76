# SPDX-License-Identifier: GPL-3.0-or-later

zulvano_test(tst_canvas LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_canvas.cpp
  LIBS toolkit_canvas Qt6::Test)
zulvano_test(tst_large_image LABEL toolkit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_large_image.cpp
  LIBS toolkit_canvas Qt6::Test)
