# Orvane.gau: the module as a 32-bit Windows DLL.
#   - exports exactly Linkage and ImportTable, as data (frame/module.def);
#   - links no C or C++ runtime start-up: the entry point is DllMain, imports are
#     KERNEL32.dll and msvcrt.dll at most;
#   - ASLR and NX compatible; no timestamp, no debug data, so builds are byte-identical;
#   - carries the bitmaps drawn by the native build's generator (ORVANE_BITMAP_DIR).
set(ORVANE_BITMAP_DIR "" CACHE PATH "Folder of the generated bitmaps (NNNN.bmp)")
if(NOT ORVANE_BITMAP_DIR OR NOT EXISTS "${ORVANE_BITMAP_DIR}/1000.bmp")
  message(FATAL_ERROR "ORVANE_BITMAP_DIR must name the native build's bitmaps folder")
endif()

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
  -msse2 -mfpmath=sse -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>)
target_link_options(orvane_gau PRIVATE
  -nostdlib -s
  -Wl,-e,_DllMain@12
  -Wl,--dynamicbase,--nxcompat
  -Wl,--no-insert-timestamp
  -Wl,--exclude-all-symbols)
target_link_libraries(orvane_gau PRIVATE kernel32 msvcrt gcc)
set_property(SOURCE resources/orvane.rc APPEND PROPERTY OBJECT_DEPENDS
  ${ORVANE_BITMAP_DIR}/1000.bmp)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${ORVANE_BITMAP_DIR} -I${PROJECT_SOURCE_DIR}/resources")
