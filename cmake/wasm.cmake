# Orvane in WebAssembly: the compile options of every target in the wasm tree, so that
# the module, the dial rules and the host core compile here as they do natively.
#   - C++ exceptions on (the host core reports errors by throwing);
#   - LLVM 14's WebAssembly instruction selection turns a clamp such as
#     `if (mph < 0.0) mph = 0.0;` into f64.max, which makes -0 into +0 where the C++ (and
#     the native module) keeps -0. Fast instruction selection keeps the comparison and the
#     select, so the module computes here exactly what it computes in Orvane.gau;
#   - the gaps in Emscripten's libc++ that the host core would fall into, found by
#     compiling, are filled by web/wasm/libcxx_gaps.h, included before every source.
include(CheckCXXSourceCompiles)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_REQUIRED_FLAGS "-std=c++20")
check_cxx_source_compiles([[
#include <charconv>
int main() { double v = 0; const char t[] = "1.5"; return std::from_chars(t, t + 3, v).ptr == t; }
]] ORVANE_LIBCXX_HAS_FLOAT_FROM_CHARS)
check_cxx_source_compiles([[
#include <charconv>
int main() { char t[32]; return std::to_chars(t, t + 32, 1.5, std::chars_format::general, 12).ptr == t; }
]] ORVANE_LIBCXX_HAS_FLOAT_TO_CHARS)
check_cxx_source_compiles([[
#include <algorithm>
#include <array>
struct row { int key; };
int main() { std::array<row, 2> rows{{{1}, {2}}}; return std::ranges::find(rows, 2, &row::key) == rows.end(); }
]] ORVANE_LIBCXX_HAS_RANGES_FIND)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_TRY_COMPILE_TARGET_TYPE)
foreach(gap FLOAT_FROM_CHARS FLOAT_TO_CHARS RANGES_FIND)
  if(NOT ORVANE_LIBCXX_HAS_${gap})
    add_compile_definitions(ORVANE_LIBCXX_NO_${gap})
  endif()
endforeach()

add_compile_options(-fexceptions "SHELL:-mllvm -fast-isel"
  # Before C++ sources only: the page also compiles C libraries (cmake/third_party.cmake).
  "$<$<COMPILE_LANGUAGE:CXX>:-include>"
  "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/web/wasm/libcxx_gaps.h>")
add_link_options(-fexceptions)
