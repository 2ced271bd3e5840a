# Run by cpack once the packages' files are staged, each package in a folder of its own: moves
# the configuration folder staged under the /usr prefix (usr/etc) to the root (/etc), where
# GNUInstallDirs puts it for /usr. An absolute CMAKE_INSTALL_SYSCONFDIR is already in place.
if(IS_ABSOLUTE "${CPACK_ZENTLOW_SYSCONFDIR}")
  return()
endif()
file(GLOB staged_packages LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(package IN LISTS staged_packages)
  set(staged "${package}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_ZENTLOW_SYSCONFDIR}")
  if(IS_DIRECTORY "${staged}")
    get_filename_component(parent "${package}/${CPACK_ZENTLOW_SYSCONFDIR}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(RENAME "${staged}" "${package}/${CPACK_ZENTLOW_SYSCONFDIR}")
  endif()
endforeach()
