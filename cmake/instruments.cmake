# Orvane instruments: reads frame/instruments.def, the one list of the gauge table's
# instruments, as text, and stops the configure on any line it cannot read.
#
# USAGE
#   orvane_instrument_sources(<path to instruments.def> <out variable>)
#   <out variable> receives each unit's source once, in the order the rows first name it.
# A row is ORVANE_INSTRUMENT(slot, ID, "name", header, "source") on a line of its own;
# comments, blank lines and the file's preprocessor lines are skipped. The slots must run
# 0 to the row count less one, each once, and every source must exist. The host's words
# for an instrument follow its row: ORVANE_SHOWS(ID, "words"), once at most, and
# ORVANE_CALLED(ID, "words", "unless words" or a shared list's name), words in lower case
# with one space between them, and ORVANE_AREA(ID, area, "where", "does", true|false), each
# area once; each names an instrument of a row above.

# One row of words, in the reader's scope: its form, and the instrument it names.
macro(orvane_instrument_words)
  if(line MATCHES "${shows_re}")
    set(words_id ${CMAKE_MATCH_1})
    if(words_id IN_LIST shown)
      message(FATAL_ERROR "${def_file}:${line_number}: ${words_id} is said to show twice")
    endif()
    list(APPEND shown ${words_id})
  elseif(line MATCHES "${called_re}")
    set(words_id ${CMAKE_MATCH_1})
  elseif(line MATCHES "${area_re}")
    set(words_id ${CMAKE_MATCH_1})
    if("${words_id}/${CMAKE_MATCH_2}" IN_LIST areas)
      message(FATAL_ERROR "${def_file}:${line_number}: ${words_id}'s area ${CMAKE_MATCH_2} is said twice")
    endif()
    list(APPEND areas "${words_id}/${CMAKE_MATCH_2}")
  else()
    message(FATAL_ERROR "${def_file}:${line_number}: not a row of the form "
      "ORVANE_SHOWS(ID, \"words\"), ORVANE_CALLED(ID, \"words\", \"words\" or list), "
      "words in lower case one space apart, or "
      "ORVANE_AREA(ID, area, \"where\", \"does\", true|false): ${line}")
  endif()
  if(NOT words_id IN_LIST ids)
    message(FATAL_ERROR "${def_file}:${line_number}: ${words_id} is not an instrument of a row above")
  endif()
endmacro()

function(orvane_instrument_sources def_file out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def_file})
  # Split by hand, not with file(STRINGS): a row's words may hold a semicolon, a bracket
  # or a backslash, each of which a CMake list reads as its own. The rows' forms need none
  # of them, so they read as other marks here.
  file(READ ${def_file} text)
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(row_re "^ORVANE_INSTRUMENT\\(([0-9]+), ([A-Z][A-Z0-9_]*), \"([^\"]+)\", ([a-z][a-z0-9_]*), \"(gauges/[a-z]+/[a-z0-9_]+\\.cpp)\"\\)$")
  set(sources "")
  set(slots "")
  set(ids "")
  set(id_re "([A-Z][A-Z0-9_]*)")
  set(words_re "[a-z0-9]+( [a-z0-9]+)*")
  set(shows_re "^ORVANE_SHOWS\\(${id_re}, \"([^\"]+)\"\\)$")
  set(called_re "^ORVANE_CALLED\\(${id_re}, \"${words_re}\", (\"(${words_re})?\"|[a-z][a-z0-9_]*)\\)$")
  set(area_re "^ORVANE_AREA\\(${id_re}, ([0-9]+), \"[^\"]+\", \"[^\"]+\", (true|false)\\)$")
  set(shown "")
  set(areas "")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^[ \t]*$" OR line MATCHES "^//" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES "^ORVANE_(SHOWS|CALLED|AREA)\\(")
      orvane_instrument_words()
      continue()
    endif()
    if(NOT line MATCHES "${row_re}")
      message(FATAL_ERROR "${def_file}:${line_number}: not a row of the form "
        "ORVANE_INSTRUMENT(slot, ID, \"name\", header, \"gauges/<group>/<unit>.cpp\"): ${line}")
    endif()
    set(slot ${CMAKE_MATCH_1})
    set(id ${CMAKE_MATCH_2})
    set(source ${CMAKE_MATCH_5})
    if(slot IN_LIST slots)
      message(FATAL_ERROR "${def_file}:${line_number}: slot ${slot} is filled twice")
    endif()
    if(id IN_LIST ids)
      message(FATAL_ERROR "${def_file}:${line_number}: ${id} names two rows")
    endif()
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${source})
      message(FATAL_ERROR "${def_file}:${line_number}: no such source: ${source}")
    endif()
    list(APPEND slots ${slot})
    list(APPEND ids ${id})
    if(NOT source IN_LIST sources)
      list(APPEND sources ${source})
    endif()
  endforeach()
  list(LENGTH slots count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${def_file}: no instrument rows")
  endif()
  foreach(slot IN LISTS slots)
    if(slot GREATER_EQUAL count)
      message(FATAL_ERROR "${def_file}: slot ${slot} lies beyond the ${count} rows "
        "(slots run 0 to ${count} less one)")
    endif()
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
