# The Debian package: `make package` writes build/kavira-viewer_<version>_<arch>.deb.
# It holds what `cmake --install` installs, under /usr, plus the files Debian
# asks of every package (copyright, changelog). The link scheme and the .kavira
# type are registered by the .desktop and shared-mime-info files alone:
# desktop-file-utils and shared-mime-info refresh their caches through dpkg
# triggers, so the package needs no maintainer scripts.

set(KAVIRA_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/kavira-viewer)
install(FILES assets/debian/copyright DESTINATION ${KAVIRA_PACKAGE_DOCDIR})
# Debian wants the changelog compressed for good, without a name or time stamp in it.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/assets/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/debian/changelog
  VERBATIM)
add_custom_target(kavira_debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${KAVIRA_PACKAGE_DOCDIR})

# Debian ships a manual page with every program. These are made at build time
# from the programs' own --help and --version, so they never drift from them.
find_program(KAVIRA_HELP2MAN help2man)
if(NOT KAVIRA_HELP2MAN)
  message(FATAL_ERROR "help2man is missing (it makes the manual pages): run scripts/install-deps")
endif()
set(KAVIRA_MAN_PAGES)
foreach(program IN ITEMS kavira kavira-viewer)
  if(program STREQUAL kavira)
    set(summary "verify, pack and install Kavira tour packages and sync their leads")
  else()
    set(summary "offline viewer for real-estate 360-degree virtual tours")
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${KAVIRA_HELP2MAN} --no-info --section=1 --name=${summary} --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${program}
    VERBATIM)
  list(APPEND KAVIRA_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(kavira_man_pages ALL DEPENDS ${KAVIRA_MAN_PAGES})
install(FILES ${KAVIRA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavira-viewer)
set(CPACK_PACKAGE_VENDOR Kavira)
set(CPACK_PACKAGE_CONTACT "Kavira Developer <dev@kavira.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline viewer for real-estate 360-degree virtual tours")
set(CPACK_PACKAGE_DESCRIPTION [[
Kavira Viewer lets estate agents show property tours to their clients
without a network connection: 360-degree panoramas joined by arrows,
hotspots, a floor-plan mini-map, the agency's branding and a lead form.
Tours arrive as verified .kavira packages, from a file, a drop on the
window or a kavira://import link, and are kept in a local library.
The interface speaks English and Hebrew.

The package also holds the kavira command-line tool, which verifies,
packs, imports and inspects tour packages and syncs leads to the office.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# the shared libraries the binaries link, as dpkg-shlibdeps finds them
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no scan of the binaries can see: the Qt Quick modules the screens
# import (every `import` of src/**/qml/*.qml, with the modules those pull
# in), the SVG plugin for the mark, the GStreamer elements behind video
# hotspots (MP4 needs libav) and the fonts the screens name. The package
# test checks the QML part against the sources.
set(KAVIRA_RUNTIME_PACKAGES
  qml6-module-qtqml
  qml6-module-qtqml-workerscript
  qml6-module-qtquick
  qml6-module-qtquick-window
  qml6-module-qtquick-templates
  qml6-module-qtquick-controls
  qml6-module-qtquick-layouts
  qml6-module-qtquick-shapes
  qml6-module-qtquick-pdf
  qml6-module-qtmultimedia
  libqt6svg6
  gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good
  gstreamer1.0-libav
  fonts-noto-core
  fonts-noto-color-emoji
)
# The compiled QML and the type registrations call into Qt Quick's private
# interface, which holds only within the Qt release they were built with.
list(APPEND KAVIRA_RUNTIME_PACKAGES "qt6-declarative-abi (= ${Qt6_VERSION})")
list(JOIN KAVIRA_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)

# What `make package` runs on its tree before it keeps the package: the checks
# of the package test, hardening included.
add_custom_target(check-package
  COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/check-package
    ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} $<TARGET_FILE:Qt6::qtpaths>
  USES_TERMINAL
  VERBATIM)
