// Orvane panel host: the module as this build loads it: linked into the program (Linux and
// the page), or Orvane.gau itself through LoadLibrary (Windows). Each build has one of the two.
//
// USAGE
//   std::unique_ptr<Module> m = load_linked_module(bitmaps_dir);   // Linux, the page
//   std::unique_ptr<Module> m = load_library_module(path);         // Windows; HostError
//   dump_library_bitmaps(path, folder);                            // Windows: NNNN.bmp files
#ifndef ORVANE_HOST_LOADING_H
#define ORVANE_HOST_LOADING_H

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "host/core/module.h"

namespace orvane::host {

// The module linked into this program, bitmaps from `bitmaps_dir`.
std::unique_ptr<Module> load_linked_module(const std::filesystem::path& bitmaps_dir);

// Orvane.gau itself through LoadLibrary, bitmaps from its resources.
std::unique_ptr<Module> load_library_module(const std::string& path);

// Every RT_BITMAP resource of a library file as NNNN.bmp files in `folder`.
std::size_t dump_library_bitmaps(const std::string& path, const std::filesystem::path& folder);

} // namespace orvane::host

#endif // ORVANE_HOST_LOADING_H
