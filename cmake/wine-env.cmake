# Orvane's Wine environment, read from cmake/wine.env, where it is stated once.
#
# USAGE
#   include(${PROJECT_SOURCE_DIR}/cmake/wine-env.cmake)
#   orvane_wine_env(<var> <windows build folder>)
#       <var>: the NAME=VALUE list for a test's ENVIRONMENT, WINEPREFIX made absolute
#   orvane_wine_env_header(<header>)
#       writes a C++ header: orvane::host::wine_prefix_folder (the prefix's folder inside the
#       Windows build folder) and orvane::host::wine_variables (every other NAME, VALUE)
set(ORVANE_WINE_ENV_FILE ${CMAKE_CURRENT_LIST_DIR}/wine.env)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVANE_WINE_ENV_FILE})

# Reads wine.env into <names> and <values>, two lists in the file's order.
function(orvane_read_wine_env names values)
  file(STRINGS ${ORVANE_WINE_ENV_FILE} lines)
  set(found_names "")
  set(found_values "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(FIND "${line}" "#" hash)
    if(line STREQUAL "" OR hash EQUAL 0)
      continue()
    endif()
    string(FIND "${line}" "=" equals)
    if(equals LESS 1)
      message(FATAL_ERROR "${ORVANE_WINE_ENV_FILE}: not NAME=VALUE: '${line}'")
    endif()
    string(SUBSTRING "${line}" 0 ${equals} name)
    math(EXPR after "${equals} + 1")
    string(SUBSTRING "${line}" ${after} -1 value)
    foreach(bad "\"" "\\" "$")
      string(FIND "${value}" "${bad}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${ORVANE_WINE_ENV_FILE}: ${name} holds '${bad}', which it may not")
      endif()
    endforeach()
    list(APPEND found_names "${name}")
    list(APPEND found_values "${value}")
  endforeach()
  list(FIND found_names WINEPREFIX prefix)
  if(prefix EQUAL -1)
    message(FATAL_ERROR "${ORVANE_WINE_ENV_FILE} names no WINEPREFIX")
  endif()
  set(${names} "${found_names}" PARENT_SCOPE)
  set(${values} "${found_values}" PARENT_SCOPE)
endfunction()

function(orvane_wine_env var windows_build_dir)
  orvane_read_wine_env(names values)
  set(env "")
  foreach(name value IN ZIP_LISTS names values)
    if(name STREQUAL "WINEPREFIX")
      set(value "${windows_build_dir}/${value}")
    endif()
    list(APPEND env "${name}=${value}")
  endforeach()
  set(${var} "${env}" PARENT_SCOPE)
endfunction()

function(orvane_wine_env_header header)
  orvane_read_wine_env(names values)
  set(prefix "")
  set(rows "")
  foreach(name value IN ZIP_LISTS names values)
    if(name STREQUAL "WINEPREFIX")
      set(prefix "${value}")
    else()
      string(APPEND rows "    {\"${name}\", \"${value}\"},\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${header} CONTENT [[
// The Wine environment of the Windows host, written by the build from cmake/wine.env.
#ifndef ORVANE_HOST_WINE_ENV_H
#define ORVANE_HOST_WINE_ENV_H

#include <utility>

namespace orvane::host {

// The Wine prefix: this folder inside the Windows build folder.
inline constexpr const char* wine_prefix_folder = "@prefix@";
// Every other variable of the environment, name and value.
inline constexpr std::pair<const char*, const char*> wine_variables[] = {
@rows@};

} // namespace orvane::host

#endif
]] @ONLY)
endfunction()
