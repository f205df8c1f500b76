# SPDX-License-Identifier: GPL-3.0-or-later

# The raster canvas: pixel-exact lines and shapes on a QImage.
add_library(toolkit_canvas STATIC ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/large_image.cpp ${CMAKE_CURRENT_LIST_DIR}/large_image.h)
target_link_libraries(toolkit_canvas PUBLIC Qt6::Gui)
target_include_directories(toolkit_canvas PUBLIC ${PROJECT_SOURCE_DIR})
