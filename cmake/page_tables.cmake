# Orvane in the browser: the page's tables made from the sources' own, at configure time, so
# that the page and the host read one list. Each is an ES module the page imports as a file
# beside it (./drawing.js), laid out with the page and inlined into its single file.
#
# USAGE
#   orvane_page_tables(<folder> <files variable> <replacements variable>)
#   <folder>          where the modules are written (the build tree)
#   <files variable>  receives the modules' paths
#   <replacements variable>  receives NAME=FILE for each (web/tools/single_file.mjs)
# Made:
#   drawing.js   host/drawing/drawing.def: night_factor, panel_columns, panel_margin,
#                panel_rgb (the panel's background as the host's 8-bit surface holds it),
#                sky ([at, [red, green, blue]] from the window's top down)
#   variables.js frame/variables.def: variables ({token, id, name, unit} in the rows'
#                order) and control_ranges (name -> [min, max, step] in the host's unit)
# A row is read in exactly the form the .def's header gives; comments, blank lines and the
# file's preprocessor lines are skipped; any other line, a row given twice or one missing
# stops the configure, naming the file and the line.

# The rows of `def_file` as lines of text, in `out_var`.
function(orvane_page_table_lines def_file out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_file})
  file(READ ${def_file} text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

function(orvane_page_drawing def_file out_file)
  orvane_page_table_lines(${def_file} lines)
  set(n "(-?[0-9]+(\\.[0-9]+)?)")
  set(night "")
  set(cells "")
  set(grey "")
  set(sky "")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^[ \t]*$" OR line MATCHES "^//" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES "^ORVANE_NIGHT_FACTOR\\(${n}\\)$" AND night STREQUAL "")
      set(night "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ORVANE_PANEL_CELLS\\(([0-9]+), ([0-9]+)\\)$" AND cells STREQUAL "")
      set(cells "export const panel_columns = ${CMAKE_MATCH_1};\nexport const panel_margin = ${CMAKE_MATCH_2};\n")
    elseif(line MATCHES "^ORVANE_PANEL_GREY\\(${n}, ${n}, ${n}\\)$" AND grey STREQUAL "")
      set(grey "[${CMAKE_MATCH_1}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_5}]")
    elseif(line MATCHES "^ORVANE_SKY_STOP\\(${n}, ${n}, ${n}, ${n}\\)$")
      string(APPEND sky "  [${CMAKE_MATCH_1}, [${CMAKE_MATCH_3}, ${CMAKE_MATCH_5}, ${CMAKE_MATCH_7}]],\n")
    else()
      message(FATAL_ERROR "${def_file}:${line_number}: not a row of the forms its header gives, "
        "or a row given twice: ${line}")
    endif()
  endforeach()
  if(night STREQUAL "" OR cells STREQUAL "" OR grey STREQUAL "" OR sky STREQUAL "")
    message(FATAL_ERROR "${def_file}: each of ORVANE_NIGHT_FACTOR, ORVANE_PANEL_CELLS, "
      "ORVANE_PANEL_GREY and ORVANE_SKY_STOP needs a row")
  endif()
  file(CONFIGURE OUTPUT ${out_file} @ONLY NEWLINE_STYLE UNIX CONTENT
"// Orvane in the browser: the numbers the page draws by, the same as the host's, made by the
// build from host/drawing/drawing.def (cmake/page_tables.cmake). Edit the rows there.
export const night_factor = ${night}; // the part of each colour an unlit element keeps at night
${cells}// The panel view's background as the host paints it: Cairo holds each channel in 16 bits,
// rounded, and its 8-bit surface keeps the top 8.
export const panel_rgb = ${grey}.map((c) => Math.floor(c * 65535 + 0.5) >> 8);
// The sky behind a window's background: [at, [red, green, blue]] from its top down, by day.
export const sky = [
${sky}];
")
endfunction()

function(orvane_page_variables def_file out_file)
  orvane_page_table_lines(${def_file} lines)
  set(n "-?[0-9]+(\\.[0-9]+)?")
  set(rows "")
  set(ranges "")
  set(ids "")
  set(ranged "")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^[ \t]*$" OR line MATCHES "^//" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES "^ORVANE_VARIABLE\\(([0-9]+), ([A-Z][A-Z0-9_]*), \"([a-z0-9_]+)\", \"([^\"]*)\", ${n}\\)$")
      list(APPEND ids ${CMAKE_MATCH_2})
      set(name_${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
      string(APPEND rows "  { token: ${CMAKE_MATCH_1}, id: \"${CMAKE_MATCH_2}\", name: \"${CMAKE_MATCH_3}\", unit: \"${CMAKE_MATCH_4}\" },\n")
    elseif(line MATCHES "^ORVANE_FLIGHT_RANGE\\(([A-Z][A-Z0-9_]*), ${n}, ${n}\\)$")
      # the soak's
    elseif(line MATCHES "^ORVANE_CONTROL_RANGE\\(([A-Z][A-Z0-9_]*), (${n}), (${n}), (${n})\\)$")
      set(id ${CMAKE_MATCH_1})
      if(NOT id IN_LIST ids OR id IN_LIST ranged)
        message(FATAL_ERROR "${def_file}:${line_number}: ${id} is no variable of a row above, "
          "or has its control's range already: ${line}")
      endif()
      list(APPEND ranged ${id})
      string(APPEND ranges "  ${name_${id}}: [${CMAKE_MATCH_2}, ${CMAKE_MATCH_4}, ${CMAKE_MATCH_6}],\n")
    else()
      message(FATAL_ERROR "${def_file}:${line_number}: not a row of the forms its header gives: ${line}")
    endif()
  endforeach()
  if(rows STREQUAL "")
    message(FATAL_ERROR "${def_file}: no ORVANE_VARIABLE row")
  endif()
  file(CONFIGURE OUTPUT ${out_file} @ONLY NEWLINE_STYLE UNIX CONTENT
"// Orvane in the browser: the host's variables, made by the build from frame/variables.def
// (cmake/page_tables.cmake). Edit the rows there.
// ORDER: ascending token, as the rows.
export const variables = [
${rows}];
// For the variables no face reads in a unit of its own: the page's control, in the host's
// unit, [min, max, step].
export const control_ranges = {
${ranges}};
")
endfunction()

function(orvane_page_tables folder files_var replacements_var)
  set(drawing ${folder}/drawing.js)
  orvane_page_drawing(${PROJECT_SOURCE_DIR}/host/drawing/drawing.def ${drawing})
  set(variables ${folder}/variables.js)
  orvane_page_variables(${PROJECT_SOURCE_DIR}/frame/variables.def ${variables})
  set(${files_var} ${drawing} ${variables} PARENT_SCOPE)
  set(${replacements_var} drawing.js=${drawing} variables.js=${variables} PARENT_SCOPE)
endfunction()
