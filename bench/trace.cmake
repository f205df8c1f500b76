# SPDX-License-Identifier: GPL-3.0-or-later

# Whole traces with their drawing, and the window's start-up to its first paint. Each is
# its own program, so that the engine benchmark needs no Qt and the trace benchmark no
# widgets.
add_executable(zulvano-trace-bench ${CMAKE_CURRENT_LIST_DIR}/trace_bench.cpp)
target_link_libraries(zulvano-trace-bench PRIVATE plotting scene benchmark::benchmark Qt6::Gui)

# The start-up benchmark starts the plotter and, as its floor, a bare Qt window that links Qt
# Widgets alone; both are built with it.
add_executable(zulvano-bare-window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(zulvano-bare-window PRIVATE Qt6::Widgets)

add_executable(zulvano-startup-bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(zulvano-startup-bench PRIVATE window benchmark::benchmark Qt6::Widgets)
target_compile_definitions(zulvano-startup-bench PRIVATE
  ZULVANO_PROGRAM="$<TARGET_FILE:zulvano>" ZULVANO_BARE_WINDOW="$<TARGET_FILE:zulvano-bare-window>")
add_dependencies(zulvano-startup-bench zulvano zulvano-bare-window)
