# Orvane in the browser: the page laid out in one folder, replaced whole, so that a file the
# page no longer has does not linger there. Run by the orvane_web_page target (CMakeLists.txt):
#   cmake -DOUT=DIR -DFILES="a;b;..." -P stage_page.cmake
# Each file is copied under its own name; OUT.new is filled first, then takes OUT's place.
if(NOT OUT OR NOT FILES)
  message(FATAL_ERROR "stage_page.cmake: OUT and FILES must be given")
endif()
file(REMOVE_RECURSE "${OUT}.new")
file(MAKE_DIRECTORY "${OUT}.new")
foreach(f IN LISTS FILES)
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "stage_page.cmake: no ${f} to lay out")
  endif()
  file(COPY "${f}" DESTINATION "${OUT}.new")
endforeach()
file(REMOVE_RECURSE "${OUT}")
file(RENAME "${OUT}.new" "${OUT}")
