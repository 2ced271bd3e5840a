# The icon font the Assistant page's cache installs as "fa-solid-900.woff2": Font Awesome
# Free's solid face (SIL OFL 1.1), version 6, as Debian's r-cran-fontawesome package ships it
# for web pages. Only the package's file is wanted, not R: the package is downloaded into the
# build folder and unpacked there, never installed, once per build folder.
set(ZENTLOW_ICON_FONT_PACKAGE r-cran-fontawesome)
set(ZENTLOW_ICON_FONT_DIR ${CMAKE_BINARY_DIR}/icon-font)
set(ZENTLOW_ICON_FONT_FILE ${ZENTLOW_ICON_FONT_DIR}/fa-solid-900.woff2)

if(NOT EXISTS ${ZENTLOW_ICON_FONT_FILE})
  set(package_dir ${ZENTLOW_ICON_FONT_DIR}/package)
  file(REMOVE_RECURSE ${package_dir})
  file(MAKE_DIRECTORY ${package_dir})
  execute_process(COMMAND apt-get download ${ZENTLOW_ICON_FONT_PACKAGE}
    WORKING_DIRECTORY ${package_dir} RESULT_VARIABLE downloaded ERROR_VARIABLE download_errors)
  file(GLOB deb ${package_dir}/${ZENTLOW_ICON_FONT_PACKAGE}_*.deb)
  if(NOT downloaded EQUAL 0 OR NOT deb)
    message(FATAL_ERROR "apt-get download ${ZENTLOW_ICON_FONT_PACKAGE} failed (run apt-get update first):\n"
                        "${download_errors}")
  endif()
  execute_process(COMMAND dpkg-deb --extract ${deb} ${package_dir}/files COMMAND_ERROR_IS_FATAL ANY)
  set(shared ${package_dir}/files/usr)
  file(GLOB_RECURSE font ${shared}/lib/R/site-library/fontawesome/*/webfonts/fa-solid-900.woff2)
  if(NOT font)
    message(FATAL_ERROR "${deb} holds no fa-solid-900.woff2")
  endif()
  file(COPY ${font} ${shared}/share/doc/${ZENTLOW_ICON_FONT_PACKAGE}/copyright DESTINATION ${ZENTLOW_ICON_FONT_DIR})
  file(REMOVE_RECURSE ${package_dir})
endif()
