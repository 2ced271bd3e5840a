# The Windows program's resources (source/windows/zentlow.rc): the icons rendered from
# assets/icons, the application manifest, and the version numbers, all made here from the
# project's own files and version.
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/windows_icons.cmake)

set(ZENTLOW_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
configure_file(${PROJECT_SOURCE_DIR}/source/windows/version_resource.h.in
               ${ZENTLOW_RESOURCE_DIR}/version_resource.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/source/windows/zentlow.exe.manifest.in
               ${ZENTLOW_RESOURCE_DIR}/zentlow.exe.manifest @ONLY)

set(ZENTLOW_WINDOWS_RESOURCES ${PROJECT_SOURCE_DIR}/source/windows/zentlow.rc)
# windres finds the .rc's includes and the files its statements name in these folders; it does
# not report the icons as dependencies, so they are named here.
set_source_files_properties(${ZENTLOW_WINDOWS_RESOURCES} PROPERTIES
  INCLUDE_DIRECTORIES "${ZENTLOW_RESOURCE_DIR};${ZENTLOW_WINDOWS_ICON_DIR}"
  OBJECT_DEPENDS "${ZENTLOW_WINDOWS_ICONS};${ZENTLOW_RESOURCE_DIR}/zentlow.exe.manifest")
# Compiled once, for the program and for the tests that load its icons and menus.
add_library(zentlow_windows_resources OBJECT ${ZENTLOW_WINDOWS_RESOURCES})
target_include_directories(zentlow_windows_resources PRIVATE ${PROJECT_SOURCE_DIR}/source)
add_dependencies(zentlow_windows_resources zentlow_windows_icons)
