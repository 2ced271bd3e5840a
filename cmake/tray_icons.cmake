# The Linux tray's pictures, one per drawing of assets/icons (the same drawings as the Windows
# tray icons), rendered into "zev/assets" beside the program, where the tray names them as its
# icon theme folder, and installed there too.
include(${PROJECT_SOURCE_DIR}/cmake/render_icon.cmake)

set(ZENTLOW_TRAY_ICON_DIR ${CMAKE_BINARY_DIR}/zev/assets)
set(tray_icons)
foreach(name zentlow zentlow-paused zentlow-attention zentlow-focus)
  zentlow_render_icon(SVG ${PROJECT_SOURCE_DIR}/assets/icons/${name}.svg SIZES 64
    OUTPUT_PATTERN ${ZENTLOW_TRAY_ICON_DIR}/${name}.png PNGS rendered)
  list(APPEND tray_icons ${rendered})
endforeach()
add_custom_target(zentlow_tray_icons ALL DEPENDS ${tray_icons})
install(FILES ${tray_icons} DESTINATION ${ZENTLOW_INSTALL_PROGRAM_DIR}/zev/assets)
