# Renders an SVG drawing of assets/icons into PNGs at the given sizes with rsvg-convert, each
# rendered from the drawing itself (no PNG is scaled from another).
find_program(ZENTLOW_RSVG_CONVERT rsvg-convert REQUIRED)

# zentlow_render_icon(SVG file SIZES n... OUTPUT_PATTERN path-with-@SIZE@ PNGS out-variable)
function(zentlow_render_icon)
  cmake_parse_arguments(arg "" "SVG;OUTPUT_PATTERN;PNGS" "SIZES" ${ARGN})
  set(pngs)
  foreach(size IN LISTS arg_SIZES)
    string(REPLACE "@SIZE@" ${size} png ${arg_OUTPUT_PATTERN})
    get_filename_component(folder ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${ZENTLOW_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${arg_SVG}
      DEPENDS ${arg_SVG} VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${arg_PNGS} ${pngs} PARENT_SCOPE)
endfunction()
