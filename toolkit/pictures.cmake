# SPDX-License-Identifier: GPL-3.0-or-later

# Picture files (open, save) and printing, with the settings of their dialogs.
add_library(toolkit_pictures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/bmp_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bmp_check.h
  ${CMAKE_CURRENT_LIST_DIR}/indexed_bmp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/indexed_bmp.h
  ${CMAKE_CURRENT_LIST_DIR}/picture_dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_dialogs.h
  ${CMAKE_CURRENT_LIST_DIR}/picture_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_file.h
  ${CMAKE_CURRENT_LIST_DIR}/picture_print.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_print.h
)
target_link_libraries(toolkit_pictures PUBLIC toolkit_core Qt6::Gui Qt6::PrintSupport)
target_include_directories(toolkit_pictures PUBLIC ${PROJECT_SOURCE_DIR})
