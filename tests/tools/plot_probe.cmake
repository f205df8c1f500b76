# SPDX-License-Identifier: GPL-3.0-or-later

# plot-probe end to end: it is run as a process and its files and output are checked.
zulvano_test(tst_plot_probe LABEL tools
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_plot_probe.cpp
  LIBS plotting Qt6::Test)
target_compile_definitions(tst_plot_probe PRIVATE PLOT_PROBE="$<TARGET_FILE:plot-probe>")
add_dependencies(tst_plot_probe plot-probe)
