# SPDX-License-Identifier: GPL-3.0-or-later

# app-icon end to end: it writes the icon folders, which are read back and looked at.
zulvano_test(tst_app_icon LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_app_icon.cpp
  LIBS app_icon Qt6::Test)
target_compile_definitions(tst_app_icon PRIVATE APP_ICON="$<TARGET_FILE:app-icon>")
add_dependencies(tst_app_icon app-icon)
