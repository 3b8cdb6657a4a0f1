// Orvane panel host: Orvane.gau loaded with LoadLibrary, bitmaps from its RT_BITMAP resources.
// The host records come first, so that they are read before <windows.h> defines its macros.
#include "host/module.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <fstream>

namespace orvane::host {

namespace {

// The resource's DIB bytes, or an empty span.
std::span<const std::uint8_t> resource_bytes(HMODULE library, UINT32 id) {
    // MAKEINTRESOURCEA(2) is RT_BITMAP by number, so `id` is looked up among the bitmaps alone.
    HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(library, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    // A view into the mapped library, not a copy: it ends with FreeLibrary, so callers decode the
    // bytes while the handle is open.
    return {static_cast<const std::uint8_t*>(data), SizeofResource(library, found)};
}

// A DIB as a BMP file: the 14-byte file header, then the DIB.
std::vector<std::uint8_t> as_bmp_file(std::span<const std::uint8_t> dib) {
    // The DIB is decoded and encoded again, so one that read_bmp refuses gives an empty vector,
    // which dump_library_bitmaps skips.
    const auto bitmap = read_bmp(dib);
    if (!bitmap) return {};
    return encode_bmp24(*bitmap);
}

// Called once per bitmap resource; `out` carries the address of the caller's vector. A resource
// named by a string has no number to look up and is passed over, and TRUE keeps the enumeration
// going.
BOOL CALLBACK collect_id(HMODULE, LPCSTR, LPSTR name, LONG_PTR out) {
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT32>*>(out)->push_back(
            static_cast<UINT32>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

HMODULE load_or_throw(const std::string& path, DWORD flags) {
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, flags);
    if (library == nullptr)
        throw HostError("cannot load module " + path + " (error " + std::to_string(GetLastError()) +
                        ")");
    return library;
}

} // namespace

std::unique_ptr<Module> load_library_module(const std::string& path) {
    HMODULE library = load_or_throw(path, 0);
    auto* linkage = reinterpret_cast<LinkageHead*>(GetProcAddress(library, "Linkage"));
    auto* imports = reinterpret_cast<IMPORT_TABLE*>(GetProcAddress(library, "ImportTable"));
    if (linkage == nullptr || imports == nullptr) {
        FreeLibrary(library);
        throw HostError(path + " exports no Linkage and ImportTable: not a gauge module");
    }
    auto loader = [library](UINT32 id) { return read_bmp(resource_bytes(library, id)); };
    // `linkage` and `imports` point into the library and the loader reads from it, so the handle
    // is not freed here: the last argument hands that duty to the Module.
    return std::make_unique<Module>(linkage, imports, loader, [library] { FreeLibrary(library); });
}

std::size_t dump_library_bitmaps(const std::string& path, const std::filesystem::path& folder) {
    // As a data file the module is mapped for its resources alone; none of its code runs.
    HMODULE library = load_or_throw(path, LOAD_LIBRARY_AS_DATAFILE);
    std::vector<UINT32> ids;
    EnumResourceNamesA(library, MAKEINTRESOURCEA(2), collect_id, reinterpret_cast<LONG_PTR>(&ids));
    std::size_t written = 0;
    for (const UINT32 id : ids) {
        const auto file = as_bmp_file(resource_bytes(library, id));
        if (file.empty()) continue;
        std::ofstream out(folder / bitmap_file_name(id), std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
        // Tests the open and the write together. Bitmaps written before the failure stay in the
        // folder.
        if (!out) {
            FreeLibrary(library);
            throw HostError("cannot write bitmaps into " + folder.string());
        }
        ++written;
    }
    FreeLibrary(library);
    return written;
}

} // namespace orvane::host
