#!/bin/sh
# Orvane compile cache: one compile, through ccache when it is installed, else the compiler
# itself. Every preset names this as its compiler launcher (CMakePresets.json).
#
# USAGE (as CMake's launcher)
#   sh cmake/compile-cache.sh <source tree> <compiler> <arguments...>
#   Paths under <source tree> are hashed and passed relative to the build folder, so a
#   clean copy of the tree elsewhere (the release check's) finds what this one compiled.
#   CCACHE_DISABLE=1 (ccache's own switch) compiles for real: the module's
#   reproducibility checks build it so. Precompiled headers are cached as ccache documents
#   (pch_defines, time_macros; no source uses __DATE__ or __TIME__).
root=$1
shift
if command -v ccache >/dev/null 2>&1; then
  CCACHE_BASEDIR=$root CCACHE_SLOPPINESS=pch_defines,time_macros exec ccache "$@"
fi
exec "$@"
