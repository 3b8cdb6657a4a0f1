# Orvane.gau: the module as a 32-bit Windows DLL.
#   - exports exactly Linkage and ImportTable, as data (frame/module.def);
#   - links no C or C++ runtime start-up: the entry point is DllMain, imports are
#     KERNEL32.dll and msvcrt.dll at most;
#   - ASLR and NX compatible, with a base relocation table;
#   - no timestamp, no debug data, no build or source path, so two builds from any
#     two folders are byte-identical (scripts/check-reproducible.sh);
#   - carries the bitmaps drawn by the native build's generator (ORVANE_BITMAP_DIR),
#     numbered by the bitmaps.rc it writes beside them from its bitmap table, with the
#     manifest and version records.
set(ORVANE_BITMAP_DIR "" CACHE PATH "Folder of the generated bitmaps (NNNN.bmp)")
if(NOT IS_ABSOLUTE "${ORVANE_BITMAP_DIR}" OR NOT IS_DIRECTORY "${ORVANE_BITMAP_DIR}")
  message(FATAL_ERROR "ORVANE_BITMAP_DIR must name the native build's bitmaps folder "
                      "as an absolute path (got '${ORVANE_BITMAP_DIR}'); "
                      "build the native tree first (scripts/build.sh does both)")
endif()

# The generator writes bitmaps.rc, one resource line per bitmap of its table, every time it
# draws them: the resource script depends on it and so follows every new drawing.
set(orvane_bitmap_list ${ORVANE_BITMAP_DIR}/bitmaps.rc)
if(NOT EXISTS ${orvane_bitmap_list})
  message(FATAL_ERROR "${orvane_bitmap_list} is missing; build the native tree first")
endif()

# The version record's numbers and texts, from the project's VERSION.
configure_file(${PROJECT_SOURCE_DIR}/resources/version.h.in ${PROJECT_BINARY_DIR}/resources/version.h @ONLY)

add_library(orvane_gau SHARED
  ${ORVANE_MODULE_SOURCES}
  resources/orvane.rc
  frame/module.def)
set_target_properties(orvane_gau PROPERTIES
  OUTPUT_NAME Orvane PREFIX "" SUFFIX ".gau"
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_include_directories(orvane_gau PRIVATE ${PROJECT_SOURCE_DIR})
orvane_warnings(orvane_gau)
target_compile_options(orvane_gau PRIVATE
  $<$<COMPILE_LANGUAGE:CXX>:-O2 -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
  -fno-ident -msse2 -mfpmath=sse -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>)
target_link_options(orvane_gau PRIVATE
  -nostdlib -s
  -Wl,-e,_DllMain@12
  -Wl,--dynamicbase,--nxcompat,--enable-reloc-section
  -Wl,--no-insert-timestamp
  -Wl,--exclude-all-symbols)
target_link_libraries(orvane_gau PRIVATE kernel32 msvcrt gcc)

# windres finds the bitmap files and the manifest through its include path; it has
# no dependency scanner, so the script's inputs are listed here (the bitmaps through
# bitmaps.rc, which the generator writes with them).
set_source_files_properties(resources/orvane.rc PROPERTIES
  INCLUDE_DIRECTORIES "${ORVANE_BITMAP_DIR};${PROJECT_BINARY_DIR}/resources;${PROJECT_SOURCE_DIR}/resources"
  OBJECT_DEPENDS "${orvane_bitmap_list};${PROJECT_BINARY_DIR}/resources/version.h;${PROJECT_SOURCE_DIR}/resources/orvane.manifest")
