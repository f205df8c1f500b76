# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package, made by CPack from what `cmake --install` puts under /usr. In a Release
# build folder, `cpack -G DEB` (or `cpack` alone) writes zulvano_VERSION_ARCH.deb there;
# `cmake --workflow --preset package` configures, builds and packages in build/package.
# Included from the top-level CMakeLists.txt, so that every configure writes the CPack
# configuration.
include(GNUInstallDirs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zulvano)
set(CPACK_PACKAGE_VENDOR "Zulvano developers")
set(CPACK_PACKAGE_CONTACT "Zulvano developers <developers@zulvano.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "function plotter for schools, in Arabic (رسم دالة رياضي)")
# The long description, in English and in Arabic.
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_CURRENT_LIST_DIR}/package/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Whatever the build type, the package's program carries no symbols, nor the compiler's notes.
set(CPACK_STRIP_FILES ON)
set(CPACK_ZULVANO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package/strip.cmake)
# Folders the package makes are rwxr-xr-x whatever the umask of whoever runs cpack.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries come from dpkg-shlibdeps; the Arabic font and Qt's Arabic button texts are
# loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-hosny-amiri, qt6-translations-l10n")

# What a Debian package carries besides the program's own files: the copyright in Debian's
# format, the changelog, and the lintian overrides, each with a reason. They go into the
# package only (component debian, left out of a plain `cmake --install`).
set(package_doc_dir ${CMAKE_BINARY_DIR}/package-doc)
add_custom_command(
  OUTPUT ${package_doc_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_doc_dir}
  COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${CMAKE_CURRENT_LIST_DIR}/package/changelog
    ${package_doc_dir}/changelog.gz
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/package/changelog
  COMMENT "Compressing the package's changelog"
  VERBATIM)
add_custom_target(package-changelog ALL DEPENDS ${package_doc_dir}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/copyright ${package_doc_dir}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zulvano
  COMPONENT debian EXCLUDE_FROM_ALL)
# Everything `cmake --install` installs, and the component above.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

include(CPack)
