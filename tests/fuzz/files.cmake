# SPDX-License-Identifier: GPL-3.0-or-later

# The readers of the files the program reads: the colour settings, the formula history and
# the picture loader of the open command. Each reads the fuzzer's bytes from memory through
# the program's file access (memory_files.h).
zulvano_fuzzer(fuzz_color_settings
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_color_settings.cpp
          ${PROJECT_SOURCE_DIR}/window/color_settings.cpp
  LIBS toolkit_colorgrid toolkit_core Qt6::Widgets)
zulvano_fuzzer(fuzz_history
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_history.cpp
  LIBS plotting)
zulvano_fuzzer(fuzz_picture
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_picture.cpp
  LIBS toolkit_pictures Qt6::Gui)
# The lesson file reader (sharing/lesson_file.cpp), from memory: it takes bytes.
zulvano_fuzzer(fuzz_lesson
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_lesson.cpp ${PROJECT_SOURCE_DIR}/sharing/lesson_file.cpp
  LIBS toolkit_core Qt6::Gui)
