# The Windows program's resources (source/windows/zentlow.rc): the icons rendered from
# assets/icons, the application manifest, and the version numbers, all made here from the
# project's own files and the version given.
#   zentlow_windows_resources(NAME VERSION)   an object library NAME with VERSION's resources
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/windows_icons.cmake)

function(zentlow_windows_resources name version)
  set(resource_dir ${CMAKE_BINARY_DIR}/resources/${version})
  string(REPLACE "." "," version_numbers ${version})
  configure_file(${PROJECT_SOURCE_DIR}/source/windows/version_resource.h.in
                 ${resource_dir}/version_resource.h @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/source/windows/zentlow.exe.manifest.in
                 ${resource_dir}/zentlow.exe.manifest @ONLY)

  set(resources ${PROJECT_SOURCE_DIR}/source/windows/zentlow.rc)
  # windres finds the .rc's includes and the files its statements name in these folders; it
  # does not report the icons or the included help window as dependencies, so they are named
  # here (source properties belong to the calling folder: one version's resources per folder).
  set_source_files_properties(${resources} PROPERTIES
    INCLUDE_DIRECTORIES "${resource_dir};${ZENTLOW_WINDOWS_ICON_DIR}"
    OBJECT_DEPENDS "${ZENTLOW_WINDOWS_ICONS};${resource_dir}/zentlow.exe.manifest;${PROJECT_SOURCE_DIR}/source/windows/help_dialog.rc")
  add_library(${name} OBJECT ${resources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/source)
  add_dependencies(${name} zentlow_windows_icons)
endfunction()

# One object for the program and for the tests that create its dialogs.
zentlow_windows_resources(zentlow_windows_resources ${ZENTLOW_VERSION})
