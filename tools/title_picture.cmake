# SPDX-License-Identifier: GPL-3.0-or-later

# The generator of the window's title picture. `cmake --build <dir> --target
# regenerate-title-picture` draws window/title_picture.bmp anew (commit the result).
add_executable(title-picture ${CMAKE_CURRENT_LIST_DIR}/title_picture.cpp)
target_link_libraries(title-picture PRIVATE Qt6::Gui)

add_custom_target(regenerate-title-picture
  COMMAND title-picture ${PROJECT_SOURCE_DIR}/window/title_picture.bmp
  DEPENDS title-picture
  COMMENT "Drawing window/title_picture.bmp"
  VERBATIM)
