# The Windows installer (packaging/windows/zentlow.nsi), made with Debian's makensis from a
# program of the build, the alert sounds and the program's icon.
#   zentlow_windows_installer(TARGET name PROGRAM exe-target VERSION a.b.c.d OUTPUT file)
find_program(ZENTLOW_MAKENSIS makensis REQUIRED)

function(zentlow_windows_installer)
  cmake_parse_arguments(ARG "" "TARGET;PROGRAM;VERSION;OUTPUT" "" ${ARGN})
  set(script ${PROJECT_SOURCE_DIR}/packaging/windows/zentlow.nsi)
  set(icon ${ZENTLOW_WINDOWS_ICON_DIR}/zentlow.ico)
  get_filename_component(folder ${ARG_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ZENTLOW_MAKENSIS} -V2 -DVERSION=${ARG_VERSION} -DPROGRAM=$<TARGET_FILE:${ARG_PROGRAM}>
            -DASSETS=${ZENTLOW_ALERT_SOUND_DIR} -DICON=${icon} -DOUTFILE=${ARG_OUTPUT} ${script}
    DEPENDS ${script} ${ARG_PROGRAM} ${icon} zentlow_alert_sounds
    VERBATIM)
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${ARG_OUTPUT})
endfunction()

set(ZENTLOW_WINDOWS_INSTALLER ${CMAKE_BINARY_DIR}/installer/ZentlowInstaller-${ZENTLOW_VERSION}.exe)
zentlow_windows_installer(TARGET zentlow_installer PROGRAM zentlow VERSION ${ZENTLOW_VERSION}
                          OUTPUT ${ZENTLOW_WINDOWS_INSTALLER})
