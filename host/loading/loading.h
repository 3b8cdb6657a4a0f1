// Orvane panel host: the module as this build loads it: linked into the program (Linux and
// the page), or Orvane.gau itself through LoadLibrary (Windows). Each build has one of the two.
//
// USAGE
//   std::unique_ptr<Module> m = load_linked_module(bitmaps_dir);   // Linux, the page
//   std::unique_ptr<Module> m = load_library_module(path);         // Windows; HostError
//   dump_library_bitmaps(path, folder);                            // Windows: NNNN.bmp files
//   catch_module_faults();                                         // Windows: once, first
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

// From now on a fault in a loaded module's code, called through run_module_code
// (host/core/module_fault.h), ends that call with a ModuleFault instead of the process.
// A fault in the module's code anywhere else (a thread of its own) ends the process with
// one line and exit status module_fault_status (host/cli/windows_host_protocol.h).
void catch_module_faults();

// Every RT_BITMAP resource of a library file as NNNN.bmp files in `folder`.
std::size_t dump_library_bitmaps(const std::string& path, const std::filesystem::path& folder);

} // namespace orvane::host

#endif // ORVANE_HOST_LOADING_H
