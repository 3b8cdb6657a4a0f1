// Orvane panel host: Orvane.gau loaded with LoadLibraryW, bitmaps from its RT_BITMAP resources.
// The host records come first, so that they are read before <windows.h> defines its macros.
#include "host/core/module.h"
#include "host/loading/loading.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <fstream>

namespace orvane::host {

namespace {

// A UTF-8 path (as the command line gave it) in the system's wide characters.
std::wstring wide(const std::string& utf8) {
    // MultiByteToWideChar fails on a length of 0, so empty text is answered first.
    if (utf8.empty()) return {};
    // The first call only measures, the second fills. With the length given, no terminator is
    // counted: "é.gau" is 6 bytes of UTF-8 and becomes 5 wide characters.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// A path built straight from the narrow string would be read in the system's code page, not as
// UTF-8.
std::filesystem::path as_path(const std::string& utf8) { return std::filesystem::path(wide(utf8)); }

std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// The resource's DIB bytes, or an empty span.
std::span<const std::uint8_t> resource_bytes(HMODULE library, UINT32 id) {
    HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(library, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    return {static_cast<const std::uint8_t*>(data), SizeofResource(library, found)};
}

// A DIB as a BMP file: the 14-byte file header, then the DIB.
std::vector<std::uint8_t> as_bmp_file(std::span<const std::uint8_t> dib) {
    const auto bitmap = read_bmp(dib);
    if (!bitmap) return {};
    return encode_bmp24(*bitmap);
}

BOOL CALLBACK collect_id(HMODULE, LPCSTR, LPSTR name, LONG_PTR out) {
    // When IS_INTRESOURCE holds, `name` is a number and not a pointer. Resources named by a string
    // are skipped, since resource_bytes looks up by number.
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT32>*>(out)->push_back(
            static_cast<UINT32>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

// The libraries a module imports from that this system cannot find, by name.
std::string missing_imports(const std::wstring& path) {
    // Mapped without loading its imports or running its entry point, so this can work even when a
    // missing library made the real load fail. A null result leaves the list empty.
    HMODULE image = LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (image == nullptr) return {};
    const auto* base = reinterpret_cast<const BYTE*>(image);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::string names;
    if (dir.VirtualAddress != 0 && dir.Size != 0) {
        const auto* entry =
            reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
        // An entry with a zero Name ends the table. The length is tested before a name is added,
        // so the last one may pass max_echoed_chars.
        for (; entry->Name != 0 && names.size() < max_echoed_chars; ++entry) {
            const char* name = reinterpret_cast<const char*>(base + entry->Name);
            // Each import is tried by loading it the same way, without its own imports: a library
            // that is found but lacks something itself is not listed.
            HMODULE found = LoadLibraryExA(name, nullptr, DONT_RESOLVE_DLL_REFERENCES);
            if (found != nullptr) {
                FreeLibrary(found);
                continue;
            }
            names += (names.empty() ? "" : ", ") + echoed(name);
        }
    }
    FreeLibrary(image);
    return names;
}

// Why `path` could not be loaded, in words; `error` is GetLastError's.
std::string load_failure(const std::string& path, DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return "cannot find module " + echoed(path);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return "cannot read module " + echoed(path);
    case ERROR_BAD_EXE_FORMAT:
        return echoed(path) + " is not a 32-bit Windows DLL";
    case ERROR_MOD_NOT_FOUND:
    case ERROR_PROC_NOT_FOUND: {
        // The list is empty when, for example, only a routine is absent from a library that was
        // found; the message then stays general.
        const std::string missing = missing_imports(wide(path));
        return echoed(path) + " misses a dependency" +
               (missing.empty() ? std::string(": a library or routine it imports is not there")
                                : ": " + missing + " not found");
    }
    case ERROR_DLL_INIT_FAILED:
        return echoed(path) + " refused to load: its entry point failed";
    default: {
        char text[256] = {};
        // FORMAT_MESSAGE_IGNORE_INSERTS leaves marks such as %1 in the system's text alone, as no
        // arguments are passed for them. If the call fails, `text` stays all zeros and the message
        // ends after the path.
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, text, sizeof text, nullptr);
        std::string why = text;
        // System messages end in a line break: "Failed.\r\n" is cut to "Failed", which keeps the
        // error on one line.
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.'))
            why.pop_back();
        return "cannot load module " + echoed(path) + (why.empty() ? "" : ": " + why);
    }
    }
}

// Refuses, before Windows loads it, a file that is no 32-bit DLL.
void check_image_file(const std::string& path) {
    std::ifstream in(as_path(path), std::ios::binary);
    if (!in) {
        // The stream does not say why it failed. A path that has attributes exists, so it is
        // reported as unreadable, not as missing.
        const DWORD attributes = GetFileAttributesW(wide(path).c_str());
        throw HostError(attributes == INVALID_FILE_ATTRIBUTES
                            ? "cannot find module " + echoed(path)
                            : "cannot read module " + echoed(path));
    }
    std::vector<std::uint8_t> head(module_head_bytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than module_head_bytes fails the read but still sets gcount; the cut leaves
    // module_file_problem only bytes that came from the file.
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::string problem = module_file_problem(head);
    if (!problem.empty()) throw HostError(echoed(path) + " " + problem);
}

HMODULE load_or_throw(const std::string& path, DWORD flags) {
    check_image_file(path);
    HMODULE library = LoadLibraryExW(wide(path).c_str(), nullptr, flags);
    if (library == nullptr) throw HostError(load_failure(path, GetLastError()));
    return library;
}

// The loaded image's address range, from its own headers.
ModuleImage image_of(HMODULE library) {
    // The HMODULE of a full load is the image's base address. A base of 0x10000000 and a
    // SizeOfImage of 0x5000 give 0x10000000 to 0x10005000, the end being the first address past
    // the image.
    const auto base = reinterpret_cast<std::uintptr_t>(library);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(library);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        base + static_cast<std::uintptr_t>(dos->e_lfanew));
    return {{base, base + nt->OptionalHeader.SizeOfImage}};
}

} // namespace

std::unique_ptr<Module> load_library_module(const std::string& path) {
    // Flags of 0 make this a full load: imports are resolved and the entry point runs, so the
    // exports below can be used as live data.
    HMODULE library = load_or_throw(path, 0);
    auto* linkage = reinterpret_cast<LinkageHead*>(GetProcAddress(library, "Linkage"));
    auto* imports = reinterpret_cast<IMPORT_TABLE*>(GetProcAddress(library, "ImportTable"));
    if (linkage == nullptr || imports == nullptr) {
        FreeLibrary(library);
        throw HostError(echoed(path) + " has no " +
                        (linkage == nullptr ? "Linkage" : "ImportTable") +
                        " export: not a gauge module");
    }
    // No Module owns the library yet, so whatever the check throws, the handle is freed here and
    // the same exception goes on.
    try {
        check_module_records(linkage, image_of(library), echoed(path));
    } catch (...) {
        FreeLibrary(library);
        throw;
    }
    auto loader = [library](UINT32 id) { return read_bmp(resource_bytes(library, id)); };
    // The records and the bitmaps stay in the library's memory, so freeing it is left to the
    // function passed last.
    return std::make_unique<Module>(linkage, imports, loader, [library] { FreeLibrary(library); });
}

std::size_t dump_library_bitmaps(const std::string& path, const std::filesystem::path& folder) {
    // No code of the module runs when it is mapped as a data file. Such a handle is fit for the
    // resource calls but is no plain base address, so image_of must not be given it.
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
        if (!out) {
            FreeLibrary(library);
            throw HostError("cannot write bitmaps into " + echoed(utf8_of(folder)));
        }
        ++written;
    }
    FreeLibrary(library);
    return written;
}

} // namespace orvane::host
