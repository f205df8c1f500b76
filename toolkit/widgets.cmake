# SPDX-License-Identifier: GPL-3.0-or-later

# Application set-up, dialogs, the handler guard and the widgets the main window is built
# from: toolkit_widgets.
add_library(toolkit_widgets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/application.h
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/export_size_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/export_size_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/handler_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/handler_guard.h
  ${CMAKE_CURRENT_LIST_DIR}/picture_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_view.h
  ${CMAKE_CURRENT_LIST_DIR}/qt_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/simple_combo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simple_combo.h
  ${CMAKE_CURRENT_LIST_DIR}/spin_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spin_box.h
)
target_link_libraries(toolkit_widgets PUBLIC toolkit_core Qt6::Widgets Qt6::PrintSupport)
# dlopen(), for the check that the X display opens before Qt tries (application.cpp).
target_link_libraries(toolkit_widgets PRIVATE ${CMAKE_DL_LIBS})
target_include_directories(toolkit_widgets PUBLIC ${PROJECT_SOURCE_DIR})
