// Orvane module files: the PE32 reader (pe_image.h).
#include "host/modfile/pe_image.h"

#include <algorithm>
#include <cstring>

namespace orvane::modfile {

std::string hex(std::uint64_t v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[v & 0xFu]);
        v >>= 4;
    } while (v != 0);
    return "0x" + out;
}

namespace {

// Little-endian reads of the file itself, bounded by it.
struct FileReader {
    std::span<const std::uint8_t> bytes;
    bool has(std::uint64_t at, std::uint64_t n) const { return at + n <= bytes.size(); }
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(bytes[at]) |
               static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    }
};

struct Directory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

constexpr std::uint32_t dir_export = 0;
constexpr std::uint32_t dir_resource = 2;
constexpr std::uint32_t dir_relocation = 5;

// A refusal: the reader's one line.
struct Refusal {
    std::string line;
};

std::uint16_t image_u16(const PeImage& pe, std::uint32_t rva, const char* what) {
    const auto lo = pe.byte(rva);
    const auto hi = rva == 0xFFFFFFFFu ? std::nullopt : pe.byte(rva + 1);
    if (!lo || !hi) throw Refusal{std::string(what) + " points outside the image"};
    return static_cast<std::uint16_t>(*lo | *hi << 8);
}

std::uint32_t image_u32(const PeImage& pe, std::uint32_t rva, const char* what) {
    const auto w = pe.word(rva);
    if (!w) throw Refusal{std::string(what) + " points outside the image"};
    return *w;
}

void read_exports(PeImage& pe, Directory dir) {
    if (dir.rva == 0 || dir.size == 0) throw Refusal{"no exports: not a gauge module"};
    const char* what = "the export table";
    const std::uint32_t functions = image_u32(pe, dir.rva + 20, what);
    const std::uint32_t names = image_u32(pe, dir.rva + 24, what);
    const std::uint32_t function_table = image_u32(pe, dir.rva + 28, what);
    const std::uint32_t name_table = image_u32(pe, dir.rva + 32, what);
    const std::uint32_t ordinal_table = image_u32(pe, dir.rva + 36, what);
    if (names > max_exports)
        throw Refusal{"the export table names " + std::to_string(names) + " exports, more than " +
                      std::to_string(max_exports)};
    for (std::uint32_t i = 0; i < names; ++i) {
        const std::uint32_t name_rva = image_u32(pe, name_table + 4 * i, what);
        const std::uint16_t ordinal = image_u16(pe, ordinal_table + 2 * i, what);
        if (ordinal >= functions)
            throw Refusal{"export " + std::to_string(i) + " names function " +
                          std::to_string(ordinal) + " of " + std::to_string(functions)};
        const std::uint32_t rva = image_u32(pe, function_table + 4u * ordinal, what);
        const auto name = pe.text(name_rva);
        if (!name)
            throw Refusal{"export " + std::to_string(i) + "'s name points outside the image"};
        pe.exports.push_back({*name, rva});
    }
    if (pe.exports.empty()) throw Refusal{"no exports: not a gauge module"};
}

void read_relocations(PeImage& pe, Directory dir) {
    if (dir.rva == 0 || dir.size == 0) return;
    const std::uint64_t end = std::uint64_t{dir.rva} + dir.size;
    std::uint64_t at = dir.rva;
    while (at + 8 <= end) {
        const auto here = static_cast<std::uint32_t>(at);
        const std::uint32_t page = image_u32(pe, here, "the base relocations");
        const std::uint32_t block = image_u32(pe, here + 4, "the base relocations");
        if (block < 8 || at + block > end)
            throw Refusal{"the base relocations are broken: a block of " + std::to_string(block) +
                          " bytes at " + hex(at)};
        for (std::uint32_t e = 8; e + 2 <= block; e += 2) {
            const std::uint16_t entry = image_u16(pe, here + e, "the base relocations");
            if (entry >> 12 != 3) continue; // 3: a whole 32-bit word; 0 pads a block
            if (pe.relocations.size() >= max_relocations)
                throw Refusal{"more than " + std::to_string(max_relocations) + " relocations"};
            pe.relocations.push_back(page + (entry & 0xFFFu));
        }
        at += block;
    }
    std::sort(pe.relocations.begin(), pe.relocations.end());
    pe.relocations.erase(std::unique(pe.relocations.begin(), pe.relocations.end()),
                         pe.relocations.end());
}

// The resource tree: type, then id, then language; named entries are skipped.
void read_resources(PeImage& pe, Directory dir) {
    if (dir.rva == 0 || dir.size == 0) return;
    const std::uint32_t root = dir.rva;
    const char* what = "the resource directory";
    std::size_t examined = 0;
    struct Entry {
        std::uint32_t id;
        std::uint32_t target; // offset from the root; top bit: a subdirectory
    };
    auto entries = [&](std::uint32_t offset) {
        const std::uint32_t at = root + offset;
        if (at < root) throw Refusal{std::string(what) + " points outside the image"};
        const std::uint32_t count =
            std::uint32_t{image_u16(pe, at + 12, what)} + image_u16(pe, at + 14, what);
        examined += count;
        if (examined > 4 * max_resources)
            throw Refusal{std::string(what) + " holds more than " +
                          std::to_string(4 * max_resources) + " entries"};
        std::vector<Entry> out;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t e = at + 16 + 8 * i;
            out.push_back({image_u32(pe, e, what), image_u32(pe, e + 4, what)});
        }
        return out;
    };
    constexpr std::uint32_t named = 0x80000000u;
    for (const Entry& type : entries(0)) {
        if ((type.id & named) != 0 || (type.target & named) == 0) continue;
        for (const Entry& id : entries(type.target & ~named)) {
            if ((id.id & named) != 0 || (id.target & named) == 0) continue;
            for (const Entry& language : entries(id.target & ~named)) {
                if ((language.target & named) != 0) continue;
                const std::uint32_t leaf = root + language.target;
                Resource r{type.id,
                           id.id,
                           language.id & 0xFFFFu,
                           image_u32(pe, leaf, what),
                           image_u32(pe, leaf + 4, what),
                           0};
                const Section* s = pe.section_of(r.rva);
                const std::uint64_t off = s ? std::uint64_t{r.rva} - s->rva : 0;
                if (s == nullptr || off + r.size > s->file_size)
                    throw Refusal{"resource " + std::to_string(r.type) + "/" + hex(r.id) +
                                  "'s data lies outside the file"};
                r.file_offset = static_cast<std::uint32_t>(s->file_offset + off);
                if (pe.resources.size() >= max_resources)
                    throw Refusal{"more than " + std::to_string(max_resources) + " resources"};
                pe.resources.push_back(r);
            }
        }
    }
}

PeImage read_headers(std::span<const std::uint8_t> bytes) {
    const FileReader f{bytes};
    if (!f.has(0, 64) || bytes[0] != 'M' || bytes[1] != 'Z') {
        if (f.has(0, 2) && bytes[0] == 'M' && bytes[1] == 'Z')
            throw Refusal{"truncated: " + std::to_string(bytes.size()) +
                          " bytes, too few for the DOS header"};
        throw Refusal{"not a Windows module: no MZ header"};
    }
    const std::uint32_t pe_at = f.u32(0x3C);
    if (!f.has(pe_at, 24))
        throw Refusal{"truncated: the PE header at " + hex(pe_at) + " lies past the file's " +
                      std::to_string(bytes.size()) + " bytes"};
    if (std::memcmp(bytes.data() + pe_at, "PE\0\0", 4) != 0)
        throw Refusal{"not a PE image: no PE signature at " + hex(pe_at)};
    const std::uint16_t machine = f.u16(pe_at + 4);
    const std::uint16_t section_count = f.u16(pe_at + 6);
    const std::uint16_t optional_size = f.u16(pe_at + 20);
    PeImage pe;
    pe.file = bytes;
    pe.characteristics = f.u16(pe_at + 22);
    pe.dll = (pe.characteristics & 0x2000u) != 0;
    const std::size_t opt = pe_at + 24;
    if (!f.has(opt, 2)) throw Refusal{"truncated: the optional header lies past the file's end"};
    const std::uint16_t magic = f.u16(opt);
    if (magic == 0x20B || machine == 0x8664 || machine == 0xAA64)
        throw Refusal{"a 64-bit image: gauge modules are 32-bit"};
    if (magic != 0x10B) throw Refusal{"not a PE32 image: optional header magic " + hex(magic)};
    if (machine != 0x14C) throw Refusal{"not an x86 image: machine " + hex(machine)};
    if (optional_size < 96 || !f.has(opt, optional_size))
        throw Refusal{"truncated: the optional header of " + std::to_string(optional_size) +
                      " bytes"};
    pe.image_base = f.u32(opt + 28);
    pe.image_size = f.u32(opt + 56);
    const std::uint32_t headers = f.u32(opt + 60);
    if (std::uint64_t{pe.image_base} + pe.image_size > 0x100000000ull)
        throw Refusal{"the image runs past 32-bit addresses (base " + hex(pe.image_base) + ", " +
                      hex(pe.image_size) + " bytes)"};
    pe.header_size =
        static_cast<std::uint32_t>(std::min<std::uint64_t>({headers, bytes.size(), pe.image_size}));
    if (section_count > max_sections)
        throw Refusal{std::to_string(section_count) + " sections, more than " +
                      std::to_string(max_sections)};
    const std::size_t table = opt + optional_size;
    if (!f.has(table, std::uint64_t{section_count} * 40))
        throw Refusal{"truncated: the section table runs past the file's end"};
    for (std::size_t i = 0; i < section_count; ++i) {
        const std::size_t at = table + 40 * i;
        Section s;
        const char* name = reinterpret_cast<const char*>(bytes.data() + at);
        s.name.assign(name, strnlen(name, 8));
        const std::uint32_t virtual_size = f.u32(at + 8);
        s.rva = f.u32(at + 12);
        const std::uint32_t raw_size = f.u32(at + 16);
        s.file_offset = f.u32(at + 20);
        s.code = (f.u32(at + 36) & 0x20000000u) != 0;
        s.size = virtual_size != 0 ? virtual_size : raw_size;
        s.file_size = std::min(raw_size, s.size);
        if (std::uint64_t{s.rva} + s.size > pe.image_size)
            throw Refusal{"section " + std::to_string(i) + " lies outside the image (" +
                          hex(s.rva) + " + " + hex(s.size) + " past its " + hex(pe.image_size) +
                          " bytes)"};
        if (s.file_size != 0 && !f.has(s.file_offset, s.file_size))
            throw Refusal{"truncated: section " + std::to_string(i) + "'s bytes end at " +
                          hex(std::uint64_t{s.file_offset} + s.file_size) + ", past the file's " +
                          hex(bytes.size())};
        pe.sections.push_back(std::move(s));
    }
    const std::uint32_t dir_count = f.u32(opt + 92);
    auto directory = [&](std::uint32_t n) -> Directory {
        if (n >= dir_count || 96u + 8u * (n + 1) > optional_size) return {};
        return {f.u32(opt + 96 + 8 * n), f.u32(opt + 100 + 8 * n)};
    };
    read_exports(pe, directory(dir_export));
    read_relocations(pe, directory(dir_relocation));
    read_resources(pe, directory(dir_resource));
    return pe;
}

} // namespace

const Section* PeImage::section_of(std::uint32_t rva) const {
    for (const Section& s : sections) {
        if (rva >= s.rva && rva - s.rva < s.size) return &s;
    }
    return nullptr;
}

std::optional<std::uint8_t> PeImage::byte(std::uint32_t rva) const {
    if (const Section* s = section_of(rva)) {
        const std::uint32_t off = rva - s->rva;
        return off < s->file_size ? file[s->file_offset + off] : std::uint8_t{0};
    }
    if (rva < header_size) return file[rva];
    return std::nullopt;
}

std::optional<std::uint32_t> PeImage::word(std::uint32_t rva) const {
    if (rva > 0xFFFFFFFCu) return std::nullopt;
    std::uint32_t v = 0;
    for (std::uint32_t i = 0; i < 4; ++i) {
        const auto b = byte(rva + i);
        if (!b) return std::nullopt;
        v |= static_cast<std::uint32_t>(*b) << (8 * i);
    }
    return v;
}

std::optional<double> PeImage::float64(std::uint32_t rva) const {
    if (rva > 0xFFFFFFF8u) return std::nullopt;
    const auto lo = word(rva);
    const auto hi = word(rva + 4);
    if (!lo || !hi) return std::nullopt;
    const std::uint64_t bits = std::uint64_t{*hi} << 32 | *lo;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::optional<float> PeImage::float32(std::uint32_t rva) const {
    const auto w = word(rva);
    if (!w) return std::nullopt;
    float v = 0;
    std::memcpy(&v, &*w, sizeof v);
    return v;
}

std::optional<std::string> PeImage::text(std::uint32_t rva, std::size_t limit) const {
    std::string out;
    for (std::size_t i = 0; i <= limit; ++i) {
        if (std::uint64_t{rva} + i > 0xFFFFFFFFu) return std::nullopt;
        const auto b = byte(static_cast<std::uint32_t>(rva + i));
        if (!b) return std::nullopt;
        if (*b == 0) return out;
        out.push_back(static_cast<char>(*b));
    }
    return std::nullopt;
}

std::span<const std::uint8_t> PeImage::section_bytes(const Section& s) const {
    return file.subspan(s.file_offset, s.file_size);
}

bool PeImage::relocated(std::uint32_t rva) const {
    return std::binary_search(relocations.begin(), relocations.end(), rva);
}

std::optional<std::uint32_t> PeImage::rva_of(std::uint32_t va) const {
    if (va < image_base || va - image_base >= image_size) return std::nullopt;
    return va - image_base;
}

const Export* PeImage::find_export(std::string_view name) const {
    for (const Export& e : exports) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

std::span<const std::uint8_t> PeImage::resource_bytes(const Resource& r) const {
    return file.subspan(r.file_offset, r.size);
}

PeRead read_pe(std::span<const std::uint8_t> bytes) {
    try {
        return {read_headers(bytes), {}};
    } catch (const Refusal& r) {
        return {std::nullopt, r.line};
    }
}

} // namespace orvane::modfile
