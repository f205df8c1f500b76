# SPDX-License-Identifier: GPL-3.0-or-later

# Whole traces with their drawing, and the window's start-up to its first paint. Each is
# its own program, so that the engine benchmark needs no Qt and the trace benchmark no
# widgets.
add_executable(zulvano-trace-bench ${CMAKE_CURRENT_LIST_DIR}/trace_bench.cpp)
target_link_libraries(zulvano-trace-bench PRIVATE plotting benchmark::benchmark Qt6::Gui)

add_executable(zulvano-startup-bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(zulvano-startup-bench PRIVATE window benchmark::benchmark Qt6::Widgets)
