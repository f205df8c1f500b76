# SPDX-License-Identifier: GPL-3.0-or-later

# Run by cpack on the staged files before it makes the package: takes the .comment and .note
# sections out of the programs as well, as Debian's own packages have them stripped
# (CPACK_STRIP_FILES leaves those two in).
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_ZULVANO_STRIP} --remove-section=.comment --remove-section=.note ${program}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip could not take the .comment and .note sections out of ${program}")
  endif()
endforeach()
