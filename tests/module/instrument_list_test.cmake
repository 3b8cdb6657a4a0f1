# Orvane module tests: the configure-time reader of frame/instruments.def
# (cmake/instruments.cmake), over small lists, each read in a cmake of its own.
#
# USAGE
#   cmake -DORVANE_SOURCE_DIR=<tree> -DWORK_DIR=<scratch folder> -P instrument_list_test.cmake
# Fails, naming the case, when a list reads otherwise than its case says.
cmake_minimum_required(VERSION 3.25)

set(reader ${WORK_DIR}/read_list.cmake)
file(WRITE ${reader} "cmake_minimum_required(VERSION 3.25)
include(\${PROJECT_SOURCE_DIR}/cmake/instruments.cmake)
orvane_instrument_sources(\${DEF} sources)
message(\"sources: \${sources}\")
")

set(airspeed "ORVANE_INSTRUMENT(0, AIRSPEED, \"Airspeed\", airspeed_gauge, \"gauges/flight/airspeed.cpp\")")
set(left "ORVANE_INSTRUMENT(1, LEFT_FUEL_QUANTITY, \"Left Fuel Quantity\", fuel_left_gauge, \"gauges/engine/fuel_quantity.cpp\")")
set(right "ORVANE_INSTRUMENT(2, RIGHT_FUEL_QUANTITY, \"Right Fuel Quantity\", fuel_right_gauge, \"gauges/engine/fuel_quantity.cpp\")")
set(head "// a list\n#ifndef ORVANE_INSTRUMENT\n#define ORVANE_INSTRUMENT(slot, ID, name, header, source)\n#endif\n\n")

# One case: its name, the list's text, and what the reader must say (a regular expression
# over its output; "sources: ..." when it reads the list).
set(case_names "")
macro(add_case name text expected)
  list(APPEND case_names ${name})
  set(case_${name}_text "${text}")
  set(case_${name}_expected "${expected}")
endmacro()

add_case(rows_in_link_order "${head}${left}\n${airspeed}\n${right}\n#undef ORVANE_INSTRUMENT\n"
  "sources: gauges/engine/fuel_quantity.cpp;gauges/flight/airspeed.cpp\n")
add_case(no_rows "${head}" "no instrument rows")
add_case(row_not_in_form "${head}ORVANE_INSTRUMENT(0,AIRSPEED, \"Airspeed\", airspeed_gauge, \"gauges/flight/airspeed.cpp\")\n"
  "list.def:6: not a row of the form")
add_case(row_over_two_lines "${head}ORVANE_INSTRUMENT(0, AIRSPEED, \"Airspeed\",\n    airspeed_gauge, \"gauges/flight/airspeed.cpp\")\n"
  "list.def:6: not a row of the form")
add_case(trailing_comment "${head}${airspeed} // the first\n" "list.def:6: not a row of the form")
add_case(slot_twice "${head}${airspeed}\n${left}\nORVANE_INSTRUMENT(1, CLOCK, \"Clock\", clock_gauge, \"gauges/cabin/clock.cpp\")\n"
  "list.def:8: slot 1 is filled twice")
add_case(id_twice "${head}${airspeed}\nORVANE_INSTRUMENT(1, AIRSPEED, \"Clock\", clock_gauge, \"gauges/cabin/clock.cpp\")\n"
  "list.def:7: AIRSPEED names two rows")
add_case(slot_beyond_the_rows "${head}${airspeed}\n${right}\n" "slot 2 lies beyond the 2 rows")
add_case(source_missing "${head}ORVANE_INSTRUMENT(0, AIRSPEED, \"Airspeed\", airspeed_gauge, \"gauges/flight/no_such_unit.cpp\")\n"
  "list.def:6: no such source: gauges/flight/no_such_unit.cpp")
add_case(source_outside_gauges "${head}ORVANE_INSTRUMENT(0, AIRSPEED, \"Airspeed\", airspeed_gauge, \"frame/module.cpp\")\n"
  "list.def:6: not a row of the form")

set(shows "ORVANE_SHOWS(AIRSPEED, \"indicated airspeed; 0 to 160 mph [at the marks]\")")
add_case(words_rows "${head}${airspeed}\n${shows}\nORVANE_CALLED(AIRSPEED, \"air speed\", \"\")\nORVANE_CALLED(AIRSPEED, \"asi\", \"bug autopilot\")\nORVANE_CALLED(AIRSPEED, \"ias\", radios)\n\n${left}\n"
  "sources: gauges/flight/airspeed.cpp;gauges/engine/fuel_quantity.cpp\n")
add_case(words_line_numbers "${head}${airspeed}\n${shows}\n\nORVANE_CALLED(AIRSPEED, \"asi\", \"\")\n${left}\n${right}\nORVANE_INSTRUMENT(1, CLOCK, \"Clock\", clock_gauge, \"gauges/cabin/clock.cpp\")\n"
  "list.def:12: slot 1 is filled twice")
set(area "ORVANE_AREA(AIRSPEED, 0, \"the foot of the dial; no knob\", \"one step down\", false)")
add_case(area_rows "${head}${airspeed}\n${area}\nORVANE_AREA(AIRSPEED, 1, \"the foot\", \"up\", true)\n${left}\n"
  "sources: gauges/flight/airspeed.cpp;gauges/engine/fuel_quantity.cpp\n")
add_case(area_twice "${head}${airspeed}\n${area}\n${area}\n" "list.def:8: AIRSPEED's area 0 is said twice")
add_case(area_without_drawn "${head}${airspeed}\nORVANE_AREA(AIRSPEED, 0, \"foot\", \"down\")\n"
  "list.def:7: not a row of the form ORVANE_SHOWS")
add_case(area_of_no_instrument "${head}${airspeed}\nORVANE_AREA(CLOCK, 0, \"foot\", \"down\", true)\n"
  "list.def:7: CLOCK is not an instrument of a row above")
add_case(shows_twice "${head}${airspeed}\n${shows}\nORVANE_SHOWS(AIRSPEED, \"speed\")\n"
  "list.def:8: AIRSPEED is said to show twice")
add_case(words_before_their_instrument "${head}${shows}\n${airspeed}\n"
  "list.def:6: AIRSPEED is not an instrument of a row above")
add_case(called_unknown_instrument "${head}${airspeed}\nORVANE_CALLED(CLOCK, \"clock\", \"\")\n"
  "list.def:7: CLOCK is not an instrument of a row above")
add_case(called_in_capitals "${head}${airspeed}\nORVANE_CALLED(AIRSPEED, \"ASI\", \"\")\n"
  "list.def:7: not a row of the form ORVANE_SHOWS")
add_case(called_two_spaces "${head}${airspeed}\nORVANE_CALLED(AIRSPEED, \"air  speed\", \"\")\n"
  "list.def:7: not a row of the form ORVANE_SHOWS")
add_case(called_without_unless "${head}${airspeed}\nORVANE_CALLED(AIRSPEED, \"asi\")\n"
  "list.def:7: not a row of the form ORVANE_SHOWS")
add_case(shows_empty "${head}${airspeed}\nORVANE_SHOWS(AIRSPEED, \"\")\n"
  "list.def:7: not a row of the form ORVANE_SHOWS")

set(failed "")
foreach(name IN LISTS case_names)
  set(def ${WORK_DIR}/${name}/list.def)
  file(WRITE ${def} "${case_${name}_text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DPROJECT_SOURCE_DIR=${ORVANE_SOURCE_DIR} -DDEF=${def}
                          -P ${reader}
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  string(REGEX REPLACE "[ \n]+" " " flat "${out}")
  string(REGEX REPLACE "[ \n]+" " " want "${case_${name}_expected}")
  string(FIND "${flat}" "${want}" at)
  if(at EQUAL -1)
    list(APPEND failed ${name})
    message("${name}: expected '${want}', got: ${out}")
  elseif(NOT want MATCHES "^sources: " AND status EQUAL 0)
    list(APPEND failed ${name})
    message("${name}: the configure went on")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "instrument list cases failed: ${failed}")
endif()
list(LENGTH case_names count)
message("instrument list: ${count} cases read as expected")
