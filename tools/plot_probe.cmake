# SPDX-License-Identifier: GPL-3.0-or-later

# plot-probe: one trace without a window, both surfaces saved as BMP files.
add_executable(plot-probe ${CMAKE_CURRENT_LIST_DIR}/plot_probe.cpp)
target_link_libraries(plot-probe PRIVATE plotting formula toolkit_core toolkit_canvas)
