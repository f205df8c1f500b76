# SPDX-License-Identifier: GPL-3.0-or-later

add_test(NAME formula_probe_end_to_end
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/formula_probe_test.sh $<TARGET_FILE:formula-probe>
          ${CMAKE_CURRENT_LIST_DIR})
set_tests_properties(formula_probe_end_to_end PROPERTIES LABELS tools)
