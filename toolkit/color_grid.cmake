# SPDX-License-Identifier: GPL-3.0-or-later

# The 16-colour grid widget.
add_library(toolkit_colorgrid STATIC
  ${CMAKE_CURRENT_LIST_DIR}/color_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/color_grid.h
)
target_link_libraries(toolkit_colorgrid PUBLIC Qt6::Widgets)
target_include_directories(toolkit_colorgrid PUBLIC ${PROJECT_SOURCE_DIR})
