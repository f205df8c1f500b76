# SPDX-License-Identifier: GPL-3.0-or-later

# Tests of toolkit_widgets.
foreach(test tst_spin_box tst_dialogs tst_picture_view tst_simple_combo tst_formula_display)
  zulvano_test(${test} LABEL toolkit
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${test}.cpp
    LIBS toolkit_widgets Qt6::Test)
endforeach()
# tst_dialogs answers the boxes it shows with the scripted dialogs of test_support; the
# formula tests lay text out with its visual order helper.
target_link_libraries(tst_dialogs PRIVATE test_support)
target_link_libraries(tst_simple_combo PRIVATE test_support)
target_link_libraries(tst_formula_display PRIVATE test_support)
