// Orvane panel host: Orvane.gau loaded with LoadLibraryW, bitmaps from its RT_BITMAP resources.
// The host records come first, so that they are read before <windows.h> defines its macros.
#include "host/core/module.h"
#include "host/core/module_fault.h"
#include "host/loading/loading.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After <windows.h>, which it needs.
#include <guiddef.h>

#include <float.h>
#include <setjmp.h>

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

// The module being loaded, as messages name it, while Windows' loader reads it (its headers,
// imports, relocations and exports, and runs its entry point): a fault then is the loader's
// crash on it, not a fault of the module's code.
std::string loading_module;

HMODULE load_or_throw(const std::string& path, DWORD flags) {
    check_image_file(path);
    loading_module = echoed(path);
    HMODULE library = LoadLibraryExW(wide(path).c_str(), nullptr, flags);
    loading_module.clear();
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

// ---- Faults in the module's code ---------------------------------------------------------
//
// MinGW has no __try, so faults are caught by the process's unhandled-exception filter and
// a setjmp recovery point around each call into the module. The filter runs only for an
// exception no handler of the module took (a module that catches its own faults, or throws
// and catches C++ exceptions, is left to do so, which a vectored handler would pre-empt);
// it runs on the faulting thread, in the first pass, with the stack below it intact, and
// longjmp (msvcrt's, which unwinds the exception frames on the way, the module's included)
// leaves it for the recovery point.

// One recovery point: the innermost call into the module that is running.
struct Recovery {
    jmp_buf jump;              // where the filter goes back to
    DWORD thread;              // the thread that made the call
    std::uintptr_t stack_top;  // its frame: the stack above belongs to the host
    Recovery* outer;           // the call that encloses it
    char what[96];             // the fault, as the filter saw it
    std::uintptr_t address;    // the faulting instruction
    std::uintptr_t inside[16]; // addresses that may lie inside the routine the host
                               // called, the likeliest first
    std::size_t insides;       // how many
};

Recovery* recovery = nullptr; // the innermost recovery point
ImageRange module_code{0, 0}; // the loaded module's image
ImageRange host_code{0, 0};   // this program's image
DWORD host_thread = 0;        // the thread that runs the host

bool within(const ImageRange& r, std::uintptr_t a) { return a >= r.begin && a < r.end; }

// Whether `a` follows a call instruction (a return address), from the bytes before it; `a`
// lies in `r`, whose bytes can be read.
bool after_call(const ImageRange& r, std::uintptr_t a) {
    auto byte = [&](std::uintptr_t back) -> int {
        return a - back >= r.begin ? *reinterpret_cast<const unsigned char*>(a - back) : -1;
    };
    if (byte(5) == 0xE8) return true; // call rel32
    if (byte(6) == 0xFF && (byte(5) == 0x15 || (byte(5) >= 0x90 && byte(5) <= 0x97)))
        return true; // call [abs], [reg+d32]
    if (byte(2) == 0xFF &&
        ((byte(1) >= 0xD0 && byte(1) <= 0xD7) ||
         (byte(1) >= 0x10 && byte(1) <= 0x17 && byte(1) != 0x14 && byte(1) != 0x15)))
        return true; // call reg, [reg]
    if (byte(3) == 0xFF && ((byte(2) >= 0x50 && byte(2) <= 0x57) || byte(2) == 0x14))
        return true;                                     // call [reg+d8], [sib]
    if (byte(4) == 0xFF && byte(3) == 0x54) return true; // call [sib+d8]
    if (byte(7) == 0xFF && byte(6) == 0x94) return true; // call [sib+d32]
    return false;
}

// Addresses that may lie inside the routine the host called, the likeliest first, into
// `r`. The routine's frame is the last in the module before the host's: first by the chain
// of frame pointers where the module's code keeps one, then by the return addresses into
// the module that the stack holds below the first return into the host past the module's
// code (outermost first: an inner one may be a helper's), and last the fault itself.
void find_routine(const CONTEXT& context, Recovery& r) {
    auto add = [&r](std::uintptr_t a) {
        if (r.insides < std::size(r.inside)) r.inside[r.insides++] = a;
    };
    const std::uintptr_t low = context.Esp, top = r.stack_top;
    std::uintptr_t last_module = within(module_code, context.Eip) ? context.Eip : 0;
    for (std::uintptr_t frame = context.Ebp; frame >= low && frame + 8 <= top && frame % 4 == 0;) {
        const std::uintptr_t back = *reinterpret_cast<const std::uint32_t*>(frame + 4);
        if (within(host_code, back)) {
            if (last_module != 0) add(last_module);
            break;
        }
        if (!within(module_code, back)) break;
        last_module = back;
        const std::uintptr_t next = *reinterpret_cast<const std::uint32_t*>(frame);
        if (next <= frame) break;
        frame = next;
    }
    std::uintptr_t found[64];
    std::size_t count = 0;
    bool in_module = within(module_code, context.Eip);
    for (std::uintptr_t at = low & ~std::uintptr_t{3}; at + 4 <= top; at += 4) {
        const std::uintptr_t word = *reinterpret_cast<const std::uint32_t*>(at);
        if (within(module_code, word) && after_call(module_code, word)) {
            if (count < std::size(found)) found[count++] = word;
            in_module = true;
        } else if (in_module && within(host_code, word) && after_call(host_code, word)) {
            break;
        }
    }
    while (count > 0) add(found[--count]);
    if (within(module_code, context.Eip)) add(context.Eip);
}

bool is_fault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_STACK_CHECK:
        return true;
    default:
        return false;
    }
}

// The fault in words, into a buffer: the filter allocates nothing.
void describe_fault(const EXCEPTION_RECORD& e, char* out, std::size_t size) {
    const DWORD code = e.ExceptionCode;
    if ((code == EXCEPTION_ACCESS_VIOLATION || code == EXCEPTION_IN_PAGE_ERROR) &&
        e.NumberParameters >= 2) {
        const ULONG_PTR how = e.ExceptionInformation[0];
        std::snprintf(out, size, "an access violation %s 0x%08lx",
                      how == 8   ? "executing"
                      : how == 1 ? "writing"
                                 : "reading",
                      static_cast<unsigned long>(e.ExceptionInformation[1]));
        return;
    }
    const char* name = code == EXCEPTION_ILLEGAL_INSTRUCTION     ? "an illegal instruction"
                       : code == EXCEPTION_PRIV_INSTRUCTION      ? "a privileged instruction"
                       : code == EXCEPTION_INT_DIVIDE_BY_ZERO    ? "a division by zero"
                       : code == EXCEPTION_INT_OVERFLOW          ? "an integer overflow"
                       : code == EXCEPTION_STACK_OVERFLOW        ? "a stack overflow"
                       : code == EXCEPTION_DATATYPE_MISALIGNMENT ? "a misaligned access"
                       : code == EXCEPTION_ARRAY_BOUNDS_EXCEEDED ? "an array bound exceeded"
                                                                 : nullptr;
    if (name != nullptr)
        std::snprintf(out, size, "%s", name);
    else
        std::snprintf(out, size, "exception 0x%08lx", static_cast<unsigned long>(code));
}

LONG WINAPI on_unhandled(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD& e = *info->ExceptionRecord;
    Recovery* r = recovery;
    if (r == nullptr || r->thread != GetCurrentThreadId() || !is_fault(e.ExceptionCode)) {
        // No call of the host's that names its routine is running on this thread: a thread of
        // the module's own, or a call the host makes without a recovery point. One line, and
        // the process ends.
        char what[96];
        describe_fault(e, what, sizeof what);
        if (!loading_module.empty()) {
            std::fprintf(
                stderr,
                "orvane-panel: Windows' loader crashed while loading %s (reading its "
                "headers, exports, imports or relocations, or running its entry point): %s "
                "at 0x%08lx\n",
                loading_module.c_str(), what,
                static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(e.ExceptionAddress)));
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), module_fault_status);
            return EXCEPTION_CONTINUE_SEARCH;
        }
        std::fprintf(stderr, "orvane-panel: the module's code faulted %s: %s at 0x%08lx\n",
                     GetCurrentThreadId() == host_thread ? "outside the calls whose routine the "
                                                           "host names"
                                                         : "in a thread of its own",
                     what,
                     static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(e.ExceptionAddress)));
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), module_fault_status);
        return EXCEPTION_CONTINUE_SEARCH;
    }
    describe_fault(e, r->what, sizeof r->what);
    r->address = reinterpret_cast<std::uintptr_t>(e.ExceptionAddress);
    find_routine(*info->ContextRecord, *r);
    longjmp(r->jump, 1);
}

bool catch_faults(void (*fn)(void*), void* arg, CaughtFault& fault) {
    Recovery r{};
    r.thread = GetCurrentThreadId();
    r.stack_top = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    r.outer = recovery;
    recovery = &r;
    if (setjmp(r.jump) == 0) {
        fn(arg);
        recovery = r.outer;
        return true;
    }
    recovery = r.outer;
    _fpreset(); // the module may have left the x87 stack half full
    fault.what = r.what;
    fault.address = r.address;
    fault.inside.assign(r.inside, r.inside + r.insides);
    return false;
}

// The host fills a gauge header's parameter field with the text after the size on the gauge's
// panel.cfg line, which a module may read as a string (dsd_fsx_xml_sound.gau's Sound reads
// its header's +92 and measures it in its gauge callback). These commands take no panel
// line, so each gauge with none gets the empty text, where its header may be written.
void give_parameters(LinkageHead* linkage) {
    static const char none[] = "";
    for (std::size_t slot = 0; slot < max_gauge_slots; ++slot) {
        GAUGEHDR* gauge = gauge_slot(linkage, slot);
        if (gauge == nullptr) return;
        MEMORY_BASIC_INFORMATION page{};
        if (gauge->parameters != nullptr ||
            VirtualQuery(&gauge->parameters, &page, sizeof page) == 0 ||
            (page.Protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE |
                             PAGE_EXECUTE_WRITECOPY)) == 0)
            continue;
        gauge->parameters = none;
    }
}

// ---- The module's calls for a sound device --------------------------------------------
//
// A sound module opens the machine's sound device, and under Wine on a machine without one
// that fails; a module that goes on as if it had one then faults or hangs. The host watches
// those calls in the module's import table, so that its line can say which one failed.

using SoundCreate = HRESULT(WINAPI*)(const GUID*, void**, void*);
using WaveOutOpen = UINT(WINAPI*)(void*, UINT, const void*, DWORD_PTR, DWORD_PTR, DWORD);

SoundCreate real_sound_create = nullptr;  // DSOUND's DirectSoundCreate
SoundCreate real_sound_create8 = nullptr; // DSOUND's DirectSoundCreate8
WaveOutOpen real_wave_out_open = nullptr; // WINMM's waveOutOpen

void sound_failed(const char* call, unsigned long code) {
    char what[160];
    std::snprintf(what, sizeof what,
                  "%s failed with 0x%08lx: this machine gives the module no sound device", call,
                  code);
    note_failed_call(what);
}

HRESULT WINAPI watched_sound_create(const GUID* device, void** out, void* outer) {
    const HRESULT r = real_sound_create(device, out, outer);
    if (FAILED(r)) sound_failed("DirectSoundCreate", static_cast<unsigned long>(r));
    return r;
}

HRESULT WINAPI watched_sound_create8(const GUID* device, void** out, void* outer) {
    const HRESULT r = real_sound_create8(device, out, outer);
    if (FAILED(r)) sound_failed("DirectSoundCreate8", static_cast<unsigned long>(r));
    return r;
}

UINT WINAPI watched_wave_out_open(void* out, UINT device, const void* format, DWORD_PTR callback,
                                  DWORD_PTR data, DWORD flags) {
    const UINT r = real_wave_out_open(out, device, format, callback, data, flags);
    if (r != 0) sound_failed("waveOutOpen", r);
    return r;
}

// Points the module's import-table slots of the sound calls at the watchers above. A slot
// holds the routine's address once the library is loaded, whether it was imported by name
// or by ordinal.
void watch_sound_calls(HMODULE library) {
    struct Watched {
        const char* library;
        const char* name;
        void** real;
        void* watcher;
    } const watched[] = {
        {"dsound.dll", "DirectSoundCreate", reinterpret_cast<void**>(&real_sound_create),
         reinterpret_cast<void*>(watched_sound_create)},
        {"dsound.dll", "DirectSoundCreate8", reinterpret_cast<void**>(&real_sound_create8),
         reinterpret_cast<void*>(watched_sound_create8)},
        {"winmm.dll", "waveOutOpen", reinterpret_cast<void**>(&real_wave_out_open),
         reinterpret_cast<void*>(watched_wave_out_open)},
    };
    const auto* base = reinterpret_cast<BYTE*>(library);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) return;
    for (const Watched& w : watched) {
        HMODULE from = GetModuleHandleA(w.library);
        void* routine =
            from != nullptr ? reinterpret_cast<void*>(GetProcAddress(from, w.name)) : nullptr;
        if (routine == nullptr) continue;
        const auto* entry =
            reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
        for (; entry->Name != 0; ++entry) {
            auto** slot = reinterpret_cast<void**>(const_cast<BYTE*>(base) + entry->FirstThunk);
            for (; *slot != nullptr; ++slot) {
                if (*slot != routine) continue;
                DWORD old = 0;
                if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) continue;
                *w.real = routine;
                *slot = w.watcher;
                VirtualProtect(slot, sizeof *slot, old, &old);
            }
        }
    }
}

} // namespace

void catch_module_faults() {
    host_code = image_of(GetModuleHandleW(nullptr)).front();
    host_thread = GetCurrentThreadId();
    SetUnhandledExceptionFilter(on_unhandled);
    set_fault_catcher(catch_faults);
}

std::unique_ptr<Module> load_library_module(const std::string& path) {
    HMODULE library = load_or_throw(path, 0);
    // Finding the exports reads the module's export directory: still the loader's work.
    loading_module = echoed(path);
    auto* linkage = reinterpret_cast<LinkageHead*>(GetProcAddress(library, "Linkage"));
    auto* imports = reinterpret_cast<IMPORT_TABLE*>(GetProcAddress(library, "ImportTable"));
    loading_module.clear();
    if (linkage == nullptr || imports == nullptr) {
        FreeLibrary(library);
        throw HostError(echoed(path) + " has no " +
                        (linkage == nullptr ? "Linkage" : "ImportTable") +
                        " export: not a gauge module");
    }
    try {
        check_module_records(linkage, image_of(library), echoed(path));
    } catch (...) {
        FreeLibrary(library);
        throw;
    }
    module_code = image_of(library).front();
    give_parameters(linkage);
    watch_sound_calls(library);
    auto loader = [library](UINT32 id) { return read_bmp(resource_bytes(library, id)); };
    return std::make_unique<Module>(
        linkage, imports, loader, [library] { FreeLibrary(library); }, echoed(path));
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
