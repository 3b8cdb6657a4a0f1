# The host's folders include only what lies below them: core the core; loading and panel the
# core and themselves; drawing the panel as well; modfile (module files read from their
# bytes) only itself; the command line anything. So no include
# runs from the core to the command line, and drawing, which writes no file, includes no
# file-writing header (the command line's, <fstream>, <cstdio>, <fcntl.h>, <unistd.h>).
#
# USAGE
#   cmake -DHOST_DIR=<source>/host -P tests/host/host_folders.cmake    (a ctest test)
# Fails naming each include out of place, as FILE: #include "...".
set(below_core core)
set(below_loading core loading)
set(below_panel core panel)
set(below_drawing core panel drawing)
set(below_modfile modfile)
set(below_foreign core modfile panel foreign)
set(below_cli core loading modfile panel foreign drawing cli)
set(file_writing "<fstream>" "<cstdio>" "<fcntl.h>" "<unistd.h>")

set(wrong "")
foreach(folder core loading modfile panel foreign drawing cli)
  file(GLOB sources ${HOST_DIR}/${folder}/*.cpp ${HOST_DIR}/${folder}/*.h)
  if(NOT sources)
    list(APPEND wrong "${HOST_DIR}/${folder}: no sources")
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include ")
    foreach(line IN LISTS includes)
      if(line MATCHES "^#include \"host/([a-z_]+)/")
        list(FIND below_${folder} "${CMAKE_MATCH_1}" at)
        if(at EQUAL -1)
          list(APPEND wrong "${source}: ${line}")
        endif()
      elseif(line MATCHES "^#include \"host/" AND NOT folder STREQUAL "cli")
        # host/wine_env.h, generated for the Wine runner.
        list(APPEND wrong "${source}: ${line}")
      elseif(folder STREQUAL "drawing" AND line MATCHES "^#include (<[a-z_./]+>)")
        list(FIND file_writing "${CMAKE_MATCH_1}" at)
        if(NOT at EQUAL -1)
          list(APPEND wrong "${source}: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n" text)
  message(FATAL_ERROR "includes out of place:\n${text}")
endif()
