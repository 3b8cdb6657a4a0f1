// Orvane panel host: cabinets read in memory through libmspack's own I/O hooks.
#include "host/foreign/cabinet.h"

#include <mspack.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orvane::host {

namespace {

// The two names the hooks answer: the cabinet being read, and the one file being taken out.
constexpr const char* cabinet_name = "cabinet";
constexpr const char* output_name = "output";

// An open file: the cabinet's bytes read from `pos`, or the output written into `out`.
// `base` comes first, so that libmspack's handle and ours are the same address.
struct MemoryFile {
    mspack_file base;
    const std::uint8_t* data = nullptr; // the cabinet, when reading
    std::size_t size = 0;
    std::size_t pos = 0;
    // After a successful open_hook exactly one of `data` and `out` is set, and the other hooks
    // tell a reading handle from a writing one by which is null.
    std::vector<std::uint8_t>* out = nullptr; // the output, when writing
};

// libmspack's system hooks over one cabinet in memory. `base` comes first, as above.
struct MemorySystem {
    mspack_system base;
    std::span<const std::uint8_t> cabinet;
    std::vector<std::uint8_t> output;
};

MemoryFile* file_of(mspack_file* f) { return reinterpret_cast<MemoryFile*>(f); }

// Each open makes a handle with its own position over the same bytes, and no other name or mode is
// answered, so libmspack never reaches the file system through here. A null return is how it
// learns that an open failed.
mspack_file* open_hook(mspack_system* self, const char* name, int mode) {
    auto* sys = reinterpret_cast<MemorySystem*>(self);
    auto* f = new (std::nothrow) MemoryFile{};
    if (f == nullptr) return nullptr;
    if (mode == MSPACK_SYS_OPEN_READ && std::strcmp(name, cabinet_name) == 0) {
        f->data = sys->cabinet.data();
        f->size = sys->cabinet.size();
    } else if (mode == MSPACK_SYS_OPEN_WRITE && std::strcmp(name, output_name) == 0) {
        // An output opened again starts empty, so no bytes of an earlier extraction are left in
        // front.
        sys->output.clear();
        f->out = &sys->output;
    } else {
        delete f;
        return nullptr;
    }
    return &f->base;
}

// Frees the handle alone; the output belongs to MemorySystem and outlasts it.
void close_hook(mspack_file* f) { delete file_of(f); }

int read_hook(mspack_file* handle, void* buffer, int bytes) {
    MemoryFile* f = file_of(handle);
    if (f->data == nullptr || bytes < 0) return -1;
    // The subtraction cannot wrap, since reads and seek_hook keep `pos` within `size`. With 100
    // bytes, `pos` 96 and 10 asked for, 4 are given; at the end it is 0, which means end of file
    // and not an error.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(bytes), f->size - f->pos);
    if (n > 0) std::memcpy(buffer, f->data + f->pos, n);
    f->pos += n;
    return static_cast<int>(n);
}

int write_hook(mspack_file* handle, void* buffer, int bytes) {
    MemoryFile* f = file_of(handle);
    if (f->out == nullptr || bytes < 0) return -1;
    const auto n = static_cast<std::size_t>(bytes);
    // Checked before the bytes are added, so the output never grows past the limit whatever length
    // the cabinet declares. The -1 comes back from libmspack as MSPACK_ERR_WRITE, which
    // error_words reports as a file too large.
    if (f->out->size() + n > cabinet_file_limit) return -1;
    const auto* from = static_cast<const std::uint8_t*>(buffer);
    f->out->insert(f->out->end(), from, from + n);
    return bytes;
}

int seek_hook(mspack_file* handle, off_t offset, int mode) {
    MemoryFile* f = file_of(handle);
    const auto size = static_cast<long long>(f->data != nullptr ? f->size : f->out->size());
    long long to = 0;
    switch (mode) {
    case MSPACK_SYS_SEEK_START:
        to = offset;
        break;
    case MSPACK_SYS_SEEK_CUR:
        to = static_cast<long long>(f->pos) + offset;
        break;
    case MSPACK_SYS_SEEK_END:
        to = size + offset;
        break;
    default:
        return -1;
    }
    // The target is worked out signed so that one before the start shows as negative. With 100
    // bytes, -4 from the end gives 96, and 100 itself is allowed; 101 is refused and leaves `pos`
    // where it was.
    if (to < 0 || to > size) return -1;
    f->pos = static_cast<std::size_t>(to);
    return 0;
}

off_t tell_hook(mspack_file* handle) { return static_cast<off_t>(file_of(handle)->pos); }

// libmspack's warnings about a damaged cabinet; its error code says what failed.
void message_hook(mspack_file*, const char*, ...) {}

void* alloc_hook(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void free_hook(void* p) { std::free(p); }
// libmspack passes the source first and memmove takes the destination first, hence the swap.
void copy_hook(void* from, void* to, size_t bytes) { std::memmove(to, from, bytes); }

// Every code gets some words, unlisted ones through the default, because callers take an empty
// error to mean success.
std::string error_words(int code) {
    switch (code) {
    case MSPACK_ERR_SIGNATURE:
        return "not a cabinet (no MSCF signature)";
    case MSPACK_ERR_READ:
    case MSPACK_ERR_SEEK:
        return "the cabinet is cut short";
    case MSPACK_ERR_NOMEMORY:
        return "out of memory reading the cabinet";
    case MSPACK_ERR_WRITE:
        return "a file in the cabinet is larger than " + std::to_string(cabinet_file_limit >> 20) +
               " MiB";
    case MSPACK_ERR_CHECKSUM:
        return "a checksum in the cabinet is wrong";
    case MSPACK_ERR_DECRUNCH:
        return "a file in the cabinet cannot be decompressed";
    case MSPACK_ERR_DATAFORMAT:
    default:
        return "the cabinet is damaged or of an unknown form";
    }
}

// One cabinet opened: the decompressor and its listing, closed together.
struct OpenCabinet {
    MemorySystem sys{};
    mscab_decompressor* cabd = nullptr;
    mscabd_cabinet* cab = nullptr;
    // Empty exactly when `cab` is open; callers test it before they touch `cab` or `cabd`.
    std::string error;

    explicit OpenCabinet(std::span<const std::uint8_t> bytes) {
        if (bytes.size() < 4 || bytes[0] != 'M' || bytes[1] != 'S' || bytes[2] != 'C' ||
            bytes[3] != 'F') {
            error = error_words(MSPACK_ERR_SIGNATURE);
            return;
        }
        // Filled by position, so the hooks must stand in the order of mspack_system's members; the
        // last one must be null.
        sys.base = {open_hook,    close_hook, read_hook, write_hook, seek_hook, tell_hook,
                    message_hook, alloc_hook, free_hook, copy_hook,  nullptr};
        // Only a view is kept: the caller's bytes must outlive this object. It has to be set
        // before the open below, which reads through it.
        sys.cabinet = bytes;
        int selftest = MSPACK_ERR_OK;
        // Checks that the library was built with the same off_t size as this code, as seek_hook
        // and tell_hook pass that type across.
        MSPACK_SYS_SELFTEST(selftest);
        if (selftest != MSPACK_ERR_OK) {
            error = "this build's cabinet reader is not usable";
            return;
        }
        cabd = mspack_create_cab_decompressor(&sys.base);
        if (cabd == nullptr) {
            error = "out of memory reading the cabinet";
            return;
        }
        cab = cabd->open(cabd, cabinet_name);
        if (cab == nullptr) error = error_words(cabd->last_error(cabd));
    }
    // `cabd` holds the address of `sys.base` inside this object, so a copy would point into the
    // original and close the same handles twice.
    OpenCabinet(const OpenCabinet&) = delete;
    OpenCabinet& operator=(const OpenCabinet&) = delete;
    ~OpenCabinet() {
        // The listing is closed by the decompressor that made it, so it goes first. Either pointer
        // is null when the constructor returned early.
        if (cab != nullptr) cabd->close(cabd, cab);
        if (cabd != nullptr) mspack_destroy_cab_decompressor(cabd);
    }
};

// ASCII letters only, whatever the locale; other bytes must match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Whether the cabinet's `stored` name is `wanted`: the whole name, or its last part.
bool names_file(std::string_view stored, std::string_view wanted) {
    if (same_name(stored, wanted)) return true;
    const std::size_t slash = stored.find_last_of("\\/");
    // Stored "data\Gauge.bmp" answers to "gauge.bmp", but a wanted name with a folder must match
    // the whole stored name.
    return slash != std::string_view::npos && same_name(stored.substr(slash + 1), wanted);
}

} // namespace

Cabinet read_cabinet(std::span<const std::uint8_t> cabinet) {
    OpenCabinet open(cabinet);
    Cabinet out;
    if (!open.error.empty()) {
        out.error = open.error;
        return out;
    }
    // Lengths are those the cabinet declares; nothing is decompressed for the listing.
    for (const mscabd_file* f = open.cab->files; f != nullptr; f = f->next)
        out.entries.push_back({f->filename != nullptr ? f->filename : "", f->length});
    return out;
}

CabinetFile cabinet_file(std::span<const std::uint8_t> cabinet, std::string_view name) {
    OpenCabinet open(cabinet);
    CabinetFile out;
    if (!open.error.empty()) {
        out.error = open.error;
        return out;
    }
    mscabd_file* found = nullptr;
    // The first match in the cabinet's order wins, be it by whole name or by last part.
    for (mscabd_file* f = open.cab->files; f != nullptr && found == nullptr; f = f->next)
        if (f->filename != nullptr && names_file(f->filename, name)) found = f;
    if (found == nullptr) {
        out.error = "the cabinet holds no " + std::string(name);
        return out;
    }
    out.name = found->filename;
    // Refuses by the declared length before any decompression; write_hook holds the real output to
    // the same limit.
    if (found->length > cabinet_file_limit) {
        out.error = out.name + " in the cabinet is larger than " +
                    std::to_string(cabinet_file_limit >> 20) + " MiB";
        return out;
    }
    // libmspack opens `output_name` through open_hook, so the file's bytes gather in
    // `open.sys.output`.
    const int code = open.cabd->extract(open.cabd, found, output_name);
    if (code != MSPACK_ERR_OK) {
        out.error = out.name + ": " + error_words(code);
        return out;
    }
    out.bytes = std::move(open.sys.output);
    return out;
}

} // namespace orvane::host
