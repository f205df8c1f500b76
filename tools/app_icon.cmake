# SPDX-License-Identifier: GPL-3.0-or-later

# app-icon: writes the program's icon, SVG and PNGs, for installing (desktop/CMakeLists.txt).
add_executable(app-icon ${CMAKE_CURRENT_LIST_DIR}/app_icon.cpp)
target_link_libraries(app-icon PRIVATE app_icon)
