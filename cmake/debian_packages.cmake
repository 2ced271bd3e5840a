# The Debian packages, made by `cpack -G DEB` in the build folder from the install rules'
# components: "zentlow" (the client, its assets, menu and autostart entries and icons) and
# "zentlow-service" (the local service). Their version is the one the programs report, and
# their dependencies are read from the programs' shared libraries with dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentlow)
# CPack's default version keeps only three numbers of the project's four.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zentlow <support@zentlow.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.zentlow.com)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client)
if(TARGET zentlow-service)
  list(APPEND CPACK_COMPONENTS_ALL service)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME zentlow)
set(CPACK_DEBIAN_CLIENT_DESCRIPTION "time tracking and focus sessions on the desktop
The Zentlow client runs in the background of a desktop session: it records
which application, window title and web address have the user's attention,
uploads those records to the Zentlow service, and blocks distracting
applications and sites during focus sessions. It starts with the desktop
session and handles zentlow:// links.")
# Web pages and folders open with xdg-open.
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS xdg-utils)
# The autostart entry is configuration: an administrator's edits survive an upgrade.
if(IS_ABSOLUTE "${CMAKE_INSTALL_SYSCONFDIR}")
  set(sysconfdir ${CMAKE_INSTALL_SYSCONFDIR})
else()
  set(sysconfdir /${CMAKE_INSTALL_SYSCONFDIR})
endif()
file(WRITE ${CMAKE_BINARY_DIR}/debian/client/conffiles "${sysconfdir}/xdg/autostart/zentlow.desktop\n")
set(CPACK_DEBIAN_CLIENT_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/client/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME zentlow-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_SERVICE_DESCRIPTION "local stand-in of the Zentlow service
zentlow-service answers every exchange of the Zentlow client over HTTPS on
the loopback interface and keeps what it receives in SQLite, so that the
client can be run and tested end to end on one machine.")

# The packages install into /usr, whose configuration folder is /etc; the build's relative
# CMAKE_INSTALL_SYSCONFDIR puts it under the prefix, so cpack moves it once it is staged.
set(CPACK_ZENTLOW_SYSCONFDIR ${CMAKE_INSTALL_SYSCONFDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_configuration_folder.cmake)

include(CPack)
