# Sprites are authored as SVG under content/Sprites and rasterised at build time, at two
# densities: 100 SVG user units make one world unit, so a zoom of 1.6 gives 160 pixels per
# world unit, sharp on a 1080-wide phone where a board position is about 146 pixels
# (assets/Sprites), and a zoom of 0.73 the 73 pixels of a 540-wide window
# (assets/Sprites_73). The window decodes only the one nearer its size
# (platform/backends/sdl/Assets.h names the same two).

set(CELLWORK_SPRITES_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../content/Sprites")
cmake_path(NORMAL_PATH CELLWORK_SPRITES_SOURCE_DIR)

# The target cellwork_sprites: the PNG of every content/Sprites/**/*.svg, written to
# ${CMAKE_BINARY_DIR}/assets/Sprites/ under the same relative path.
function(cellwork_define_sprites_target)
  find_program(CELLWORK_RSVG_CONVERT rsvg-convert)
  if(NOT CELLWORK_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert not found; it turns the SVG sprites into PNG: install the package librsvg2-bin")
  endif()

  set(source_dir "${CELLWORK_SPRITES_SOURCE_DIR}")
  # CONFIGURE_DEPENDS: a sprite added later is picked up by the next build, no re-run of cmake needed.
  file(GLOB_RECURSE svgs CONFIGURE_DEPENDS "${source_dir}/*.svg")
  if(NOT svgs)
    message(FATAL_ERROR "no sprites found: ${source_dir} holds no .svg files")
  endif()

  set(pngs "")
  foreach(density IN ITEMS "Sprites|1.6" "Sprites_73|0.73")
    string(REPLACE "|" ";" density "${density}")
    list(GET density 0 folder)
    list(GET density 1 zoom)
    foreach(svg IN LISTS svgs)
      cmake_path(RELATIVE_PATH svg BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE relative)
      cmake_path(REPLACE_EXTENSION relative LAST_ONLY ".png")
      set(png "${CMAKE_BINARY_DIR}/assets/${folder}/${relative}")
      cmake_path(GET png PARENT_PATH png_dir)
      add_custom_command(
        OUTPUT "${png}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${png_dir}"
        COMMAND "${CELLWORK_RSVG_CONVERT}" -z ${zoom} -o "${png}" "${svg}"
        DEPENDS "${svg}"
        COMMENT "Rasterising sprite ${relative} for ${folder}"
        VERBATIM)
      list(APPEND pngs "${png}")
    endforeach()
  endforeach()

  add_custom_target(cellwork_sprites ALL DEPENDS ${pngs})
endfunction()

cellwork_define_sprites_target()
