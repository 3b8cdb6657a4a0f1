# Orvane host tests: the configure-time reader that makes the page's tables
# (cmake/page_tables.cmake) from the tree's own .def files and from small ones, each read
# in a cmake of its own.
#
# USAGE
#   cmake -DORVANE_SOURCE_DIR=<tree> -DWORK_DIR=<scratch folder> -P page_tables_test.cmake
# Fails, naming the case, when a file reads otherwise than its case says.
cmake_minimum_required(VERSION 3.25)

set(reader ${WORK_DIR}/read_table.cmake)
file(WRITE ${reader} "cmake_minimum_required(VERSION 3.25)
include(\${PROJECT_SOURCE_DIR}/cmake/page_tables.cmake)
cmake_language(CALL orvane_page_\${TABLE} \${DEF} \${OUT})
file(READ \${OUT} made)
message(\"made: \${made}\")
")

set(night "ORVANE_NIGHT_FACTOR(0.25)")
set(cells "ORVANE_PANEL_CELLS(6, 16)")
set(grey "ORVANE_PANEL_GREY(0.12, 0.12, 0.13)")
set(stop "ORVANE_SKY_STOP(0.0, 0.36, 0.52, 0.72)")
set(clock "ORVANE_VARIABLE(3, CLOCK_HOUR, \"clock_hour\", \"hours\", 10)")
set(ball "ORVANE_VARIABLE(69, TURN_BALL, \"turn_ball\", \"-127 (far left) to 127 (far right)\", 0)")

# One case: its name, the table, the file's text (the tree's own file where it is a path),
# and what the reader must say (a piece of its output; "made: ..." when it made the module).
set(case_names "")
macro(add_case name table text expected)
  list(APPEND case_names ${name})
  set(case_${name}_table ${table})
  set(case_${name}_text "${text}")
  set(case_${name}_expected "${expected}")
endmacro()

add_case(tree_drawing drawing ${ORVANE_SOURCE_DIR}/host/drawing/drawing.def
  "made: // Orvane in the browser")
add_case(tree_variables variables ${ORVANE_SOURCE_DIR}/frame/variables.def
  "made: // Orvane in the browser")
add_case(drawing_rows drawing "// a table\n#ifndef X\n#endif\n${night}\n${cells}\n${grey}\n${stop}\nORVANE_SKY_STOP(1.0, 0.30, 0.30, 0.30)\n"
  "export const night_factor = 0.25; // the part of each colour an unlit element keeps at night
export const panel_columns = 6;
export const panel_margin = 16;")
add_case(sky_in_order drawing "${night}\n${cells}\n${grey}\nORVANE_SKY_STOP(0.6, 0.62, 0.72, 0.82)\n${stop}\n"
  "export const sky = [ [0.6, [0.62, 0.72, 0.82]], [0.0, [0.36, 0.52, 0.72]], ];")
add_case(night_twice drawing "${night}\n${night}\n${cells}\n${grey}\n${stop}\n"
  "drawing.def:2: not a row of the forms its header gives, or a row given twice")
add_case(no_sky drawing "${night}\n${cells}\n${grey}\n" "needs a row")
add_case(trailing_comment drawing "${night} // a quarter\n${cells}\n${grey}\n${stop}\n"
  "drawing.def:1: not a row of the forms")
add_case(variable_rows variables "${clock}\nORVANE_FLIGHT_RANGE(CLOCK_HOUR, 0.0, 24.0)\nORVANE_CONTROL_RANGE(CLOCK_HOUR, 0, 23, 1)\n${ball}\nORVANE_CONTROL_RANGE(TURN_BALL, -127, 127, 1)\n"
  "export const variables = [ { token: 3, id: \"CLOCK_HOUR\", name: \"clock_hour\", unit: \"hours\" }, { token: 69, id: \"TURN_BALL\", name: \"turn_ball\", unit: \"-127 (far left) to 127 (far right)\" }, ];")
add_case(control_ranges variables "${clock}\nORVANE_CONTROL_RANGE(CLOCK_HOUR, 0, 23, 1)\n${ball}\nORVANE_CONTROL_RANGE(TURN_BALL, -127.5, 127, 0.5)\n"
  "export const control_ranges = { clock_hour: [0, 23, 1], turn_ball: [-127.5, 127, 0.5], };")
add_case(range_of_no_variable variables "${clock}\nORVANE_CONTROL_RANGE(TURN_BALL, -127, 127, 1)\n"
  "variables.def:2: TURN_BALL is no variable of a row above")
add_case(range_twice variables "${clock}\nORVANE_CONTROL_RANGE(CLOCK_HOUR, 0, 23, 1)\nORVANE_CONTROL_RANGE(CLOCK_HOUR, 0, 24, 1)\n"
  "variables.def:3: CLOCK_HOUR is no variable of a row above, or has its control's range already")
add_case(row_over_two_lines variables "ORVANE_VARIABLE(3, CLOCK_HOUR, \"clock_hour\",\n    \"hours\", 10)\n"
  "variables.def:1: not a row of the forms its header gives")
add_case(no_variables variables "// nothing\n" "no ORVANE_VARIABLE row")

set(failed "")
foreach(name IN LISTS case_names)
  if(case_${name}_text MATCHES "^/[^\n]*\\.def$" AND EXISTS "${case_${name}_text}")
    set(def "${case_${name}_text}")
  else()
    set(def ${WORK_DIR}/${name}/${case_${name}_table}.def)
    file(WRITE ${def} "${case_${name}_text}")
  endif()
  file(REMOVE ${WORK_DIR}/${name}/out.js)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROJECT_SOURCE_DIR=${ORVANE_SOURCE_DIR} -DDEF=${def}
                          -DOUT=${WORK_DIR}/${name}/out.js -DTABLE=${case_${name}_table} -P ${reader}
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  string(REGEX REPLACE "[ \n]+" " " flat "${out}")
  string(REGEX REPLACE "[ \n]+" " " want "${case_${name}_expected}")
  string(FIND "${flat}" "${want}" at)
  if(at EQUAL -1)
    list(APPEND failed ${name})
    message("${name}: expected '${want}', got: ${out}")
  elseif(NOT want MATCHES "^made: " AND NOT want MATCHES "^export " AND status EQUAL 0)
    list(APPEND failed ${name})
    message("${name}: the configure went on")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "page table cases failed: ${failed}")
endif()
list(LENGTH case_names count)
message("page tables: ${count} cases read as expected")
