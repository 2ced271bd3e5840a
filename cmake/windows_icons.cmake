# The Windows program's icons: each drawing of assets/icons rendered at the sizes Windows asks
# for (tray and title bar at 100 % to 250 % scaling, Explorer's views) and packed into one .ico
# with icotool. The 256 pixel image is stored as PNG, as Windows expects for that size.
include(${PROJECT_SOURCE_DIR}/cmake/render_icon.cmake)
find_program(ZENTLOW_ICOTOOL icotool REQUIRED)

set(ZENTLOW_WINDOWS_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ZENTLOW_WINDOWS_ICONS)
foreach(name zentlow zentlow-paused zentlow-attention zentlow-focus)
  set(svg ${PROJECT_SOURCE_DIR}/assets/icons/${name}.svg)
  zentlow_render_icon(SVG ${svg} SIZES 16 20 24 32 40 48 64
    OUTPUT_PATTERN ${ZENTLOW_WINDOWS_ICON_DIR}/png/${name}-@SIZE@.png PNGS bitmaps)
  zentlow_render_icon(SVG ${svg} SIZES 256
    OUTPUT_PATTERN ${ZENTLOW_WINDOWS_ICON_DIR}/png/${name}-@SIZE@.png PNGS large)
  set(ico ${ZENTLOW_WINDOWS_ICON_DIR}/${name}.ico)
  add_custom_command(OUTPUT ${ico}
    COMMAND ${ZENTLOW_ICOTOOL} --create --output=${ico} ${bitmaps} --raw=${large}
    DEPENDS ${bitmaps} ${large} VERBATIM)
  list(APPEND ZENTLOW_WINDOWS_ICONS ${ico})
endforeach()
add_custom_target(zentlow_windows_icons DEPENDS ${ZENTLOW_WINDOWS_ICONS})
