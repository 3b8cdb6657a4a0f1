# Orvane in the browser, in one file that opens from disk with no server and no network:
# orvane-editor.html in this tree's folder holds the page, its style, its scripts, the
# WebAssembly module and the module's bitmaps.
#   orvane_single          the objects of `orvane` linked again, with its libraries and link
#                          options, but the WebAssembly inside the script (SINGLE_FILE) and
#                          the bitmaps inside the module (--embed-file) instead of beside it
#   orvane_example_panel   example-panel.js: examples/panel/ as a script (web/tools/embed_panel.mjs)
#   orvane_editor_html     web/tools/single_file.mjs: web/index.html with its style sheet and its
#                          modules inlined, orvane-core.js taken from orvane_single,
#                          example-panel.js from orvane_example_panel, the page's tables
#                          from the build (ORVANE_PAGE_TABLES, cmake/page_tables.cmake)
find_program(ORVANE_NODE node REQUIRED)

get_target_property(orvane_single_options orvane LINK_OPTIONS)
if(NOT orvane_single_options MATCHES "SHELL:--preload-file ")
  message(FATAL_ERROR "the orvane target no longer packs its bitmaps with --preload-file")
endif()
list(TRANSFORM orvane_single_options REPLACE "^SHELL:--preload-file " "SHELL:--embed-file ")
add_executable(orvane_single $<TARGET_OBJECTS:orvane>)
set_target_properties(orvane_single PROPERTIES LINKER_LANGUAGE CXX OUTPUT_NAME orvane-core-single SUFFIX ".js")
target_link_options(orvane_single PRIVATE ${orvane_single_options} -sSINGLE_FILE=1)
# The libraries `orvane` links (the host core and the module), linked the same way.
get_target_property(orvane_single_libraries orvane LINK_LIBRARIES)
target_link_libraries(orvane_single PRIVATE ${orvane_single_libraries})
get_target_property(orvane_single_depends orvane LINK_DEPENDS)
if(orvane_single_depends)
  set_property(TARGET orvane_single PROPERTY LINK_DEPENDS ${orvane_single_depends})
endif()

# The example panel (examples/panel/) as a script, the folder the page opens first.
set(orvane_example_panel_js ${CMAKE_CURRENT_BINARY_DIR}/example-panel.js)
file(GLOB orvane_example_panel_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/panel/*)
add_custom_command(OUTPUT ${orvane_example_panel_js}
  COMMAND ${ORVANE_NODE} ${PROJECT_SOURCE_DIR}/web/tools/embed_panel.mjs
    ${PROJECT_SOURCE_DIR}/examples/panel ${orvane_example_panel_js}
  DEPENDS ${PROJECT_SOURCE_DIR}/web/tools/embed_panel.mjs ${orvane_example_panel_files}
  COMMENT "Making example-panel.js, the example panel folder for the page"
  VERBATIM)
add_custom_target(orvane_example_panel ALL DEPENDS ${orvane_example_panel_js})

set(orvane_editor_html ${CMAKE_CURRENT_BINARY_DIR}/orvane-editor.html)
file(GLOB orvane_page_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.css ${PROJECT_SOURCE_DIR}/web/*.js)
add_custom_command(OUTPUT ${orvane_editor_html}
  COMMAND ${ORVANE_NODE} ${PROJECT_SOURCE_DIR}/web/tools/single_file.mjs
    ${PROJECT_SOURCE_DIR}/web/index.html ${orvane_editor_html}
    orvane-core.js=$<TARGET_FILE:orvane_single> example-panel.js=${orvane_example_panel_js}
    ${ORVANE_PAGE_TABLE_NAMES}
  DEPENDS orvane_single ${orvane_example_panel_js} ${PROJECT_SOURCE_DIR}/web/tools/single_file.mjs ${orvane_page_files}
    ${ORVANE_PAGE_TABLES}
  COMMENT "Making orvane-editor.html, the page in one file"
  VERBATIM)
add_custom_target(orvane_editor_html ALL DEPENDS ${orvane_editor_html})
