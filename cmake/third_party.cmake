# The page's own builds of the libraries it cannot take from the system: libmspack's cabinet
# decompressor and pugixml, from the Debian source packages that scripts/third-party.sh
# unpacks into build/third_party (the same versions, and Debian's patches, that the native
# build links). Targets: orvane_mspack, orvane_pugixml.
set(ORVANE_THIRD_PARTY_DIR "${PROJECT_SOURCE_DIR}/build/third_party" CACHE PATH
  "Folder of the unpacked Debian sources of libmspack and pugixml (scripts/third-party.sh)")
foreach(package libmspack pugixml)
  if(NOT EXISTS "${ORVANE_THIRD_PARTY_DIR}/${package}/.unpacked")
    message(FATAL_ERROR "${ORVANE_THIRD_PARTY_DIR}/${package} is missing: run scripts/third-party.sh")
  endif()
endforeach()

if(NOT TARGET orvane_mspack)
  set(mspack_dir "${ORVANE_THIRD_PARTY_DIR}/libmspack/mspack")
  # The cabinet decompressor and the three compressions a cabinet's folders use.
  add_library(orvane_mspack STATIC
    ${mspack_dir}/system.c ${mspack_dir}/cabd.c ${mspack_dir}/mszipd.c ${mspack_dir}/lzxd.c
    ${mspack_dir}/qtmd.c)
  target_include_directories(orvane_mspack SYSTEM PUBLIC ${mspack_dir})
  target_compile_definitions(orvane_mspack PRIVATE HAVE_INTTYPES_H HAVE_LIMITS_H HAVE_STDLIB_H
    HAVE_STRING_H HAVE_STDINT_H HAVE_SYS_TYPES_H)
  # Their code, their warnings: not this project's to change.
  target_compile_options(orvane_mspack PRIVATE -w)

  set(pugixml_dir "${ORVANE_THIRD_PARTY_DIR}/pugixml/src")
  add_library(orvane_pugixml STATIC ${pugixml_dir}/pugixml.cpp)
  target_include_directories(orvane_pugixml SYSTEM PUBLIC ${pugixml_dir})
  target_compile_options(orvane_pugixml PRIVATE -w)
endif()
