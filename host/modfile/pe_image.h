// Orvane module files: a 32-bit Windows image (PE32) read from its bytes, as the loader
// would lay it out, without loading it: headers, sections, exports by name, base
// relocations and resources. Every read is bounded by the file and by the image.
//
// USAGE
//   PeRead r = read_pe(bytes);              // r.error: one line, r.image empty, on refusal
//   const PeImage& pe = *r.image;
//   std::optional<std::uint32_t> w = pe.word(rva);      // nullopt outside the image
//   bool p = pe.relocated(rva);             // the word at rva is an address the loader moves
//   std::optional<std::uint32_t> rva = pe.rva_of(va);   // nullopt outside the image
// The image keeps a view of `bytes`: they must outlive it.
#ifndef ORVANE_HOST_MODFILE_PE_IMAGE_H
#define ORVANE_HOST_MODFILE_PE_IMAGE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::modfile {

// Limits on what a file may hold, so that no count in it makes the reader work for long.
inline constexpr std::size_t max_sections = 96;
inline constexpr std::size_t max_exports = 4096;
inline constexpr std::size_t max_resources = 4096;
inline constexpr std::size_t max_relocations = 1u << 20;

struct Section {
    std::string name;              // up to 8 characters
    std::uint32_t rva = 0;         // where it starts in the image
    std::uint32_t size = 0;        // its size in the image (the virtual size)
    std::uint32_t file_offset = 0; // where its bytes start in the file
    std::uint32_t file_size = 0;   // bytes it has in the file; the rest of `size` reads 0
    bool code = false;             // executable
};

struct Export {
    std::string name;
    std::uint32_t rva = 0;
};

// One resource's data: type and id (named ones are skipped), where its bytes lie.
struct Resource {
    std::uint32_t type = 0;        // 2 bitmap, 16 version, 24 manifest, ...
    std::uint32_t id = 0;          // its number
    std::uint32_t language = 0;    // its language id
    std::uint32_t rva = 0;         // its data in the image
    std::uint32_t size = 0;        // bytes
    std::uint32_t file_offset = 0; // its data in the file (wholly inside the file)
};

inline constexpr std::uint32_t resource_bitmap = 2;
inline constexpr std::uint32_t resource_version = 16;

struct PeImage {
    std::span<const std::uint8_t> file;
    std::uint32_t image_base = 0;
    std::uint32_t image_size = 0;
    std::uint32_t header_size = 0; // the headers, read as the image's first bytes
    std::uint16_t characteristics = 0;
    bool dll = false;
    std::vector<Section> sections;          // in the file's order
    std::vector<Export> exports;            // by name, in the file's order
    std::vector<std::uint32_t> relocations; // RVAs of the 32-bit words the loader moves, sorted
    std::vector<Resource> resources;        // in the directory's order

    const Section* section_of(std::uint32_t rva) const;
    // The byte, word or bytes at `rva`, as loaded (0 past a section's file bytes); nullopt
    // outside the headers and sections.
    std::optional<std::uint8_t> byte(std::uint32_t rva) const;
    std::optional<std::uint32_t> word(std::uint32_t rva) const;
    std::optional<double> float64(std::uint32_t rva) const;
    std::optional<float> float32(std::uint32_t rva) const;
    // A NUL-terminated string of at most `limit` bytes; nullopt if it does not end in time.
    std::optional<std::string> text(std::uint32_t rva, std::size_t limit = 256) const;
    // A section's bytes in the file (its file size, clamped to its size).
    std::span<const std::uint8_t> section_bytes(const Section& s) const;
    bool relocated(std::uint32_t rva) const;
    std::optional<std::uint32_t> rva_of(std::uint32_t va) const;
    std::uint32_t va_of(std::uint32_t rva) const { return image_base + rva; }
    const Export* find_export(std::string_view name) const;
    std::span<const std::uint8_t> resource_bytes(const Resource& r) const;
};

struct PeRead {
    std::optional<PeImage> image;
    std::string error; // one line, when image is empty
};

PeRead read_pe(std::span<const std::uint8_t> bytes);

// A number as messages and dumps write it: "0x1A8000", upper-case digits.
std::string hex(std::uint64_t v);

} // namespace orvane::modfile

#endif // ORVANE_HOST_MODFILE_PE_IMAGE_H
