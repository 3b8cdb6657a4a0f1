// Orvane module-file tests: a small 32-bit gauge module image built in memory, byte by
// byte, with one gauge (a static image over a needle), a mouse list, a 2 x 2 bitmap
// resource, base relocations and code that calls three host services; tests and the fuzz
// target change a field or two of it to make each fault.
//
// USAGE
//   PeFixture f;                               // the records laid out, relocations pending
//   f.word(PeFixture::gauge + 44, 7);          // change a field (an RVA of the image)
//   f.pointer(at, target_rva);                 // a relocated pointer to another record
//   f.drop_relocation(at);                     // the word stays, the loader no longer moves it
//   std::vector<std::uint8_t> bytes = f.bytes();   // the file, its relocations written
// Offsets of the records come from frame/record_layout.def (host/modfile/layout.h).
#ifndef ORVANE_TESTS_MODFILE_PE_FIXTURE_H
#define ORVANE_TESTS_MODFILE_PE_FIXTURE_H

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "host/modfile/layout.h"

class PeFixture {
  public:
    static constexpr std::uint32_t base = 0x10000000;
    // The file: headers, .text, .data, .reloc; each section's RVA and file offset.
    static constexpr std::uint32_t text_rva = 0x1000, text_file = 0x200, text_size = 0x200;
    static constexpr std::uint32_t data_rva = 0x2000, data_file = 0x400, data_size = 0xC00;
    static constexpr std::uint32_t reloc_rva = 0x3000, reloc_file = 0x1000, reloc_size = 0x600;
    static constexpr std::uint32_t image_size = 0x4000;
    // Where the records lie (RVAs).
    static constexpr std::uint32_t exports = 0x2000;
    static constexpr std::uint32_t import_table = 0x2080;
    static constexpr std::uint32_t linkage = 0x2090;
    static constexpr std::uint32_t gauge = 0x2100;
    static constexpr std::uint32_t element_cell = 0x21D0;
    static constexpr std::uint32_t next_list = 0x21E0; // the static image's: the needle
    static constexpr std::uint32_t spare_list = 0x21F0;
    static constexpr std::uint32_t face = 0x2200;   // kind 0
    static constexpr std::uint32_t needle = 0x2260; // kind 1
    static constexpr std::uint32_t name = 0x2300;
    static constexpr std::uint32_t table = 0x2340;
    static constexpr std::uint32_t mouse = 0x2380;
    static constexpr std::uint32_t resources = 0x2500;
    static constexpr std::uint32_t dib = 0x2560;
    static constexpr std::uint32_t spare = 0x2600; // free to the section's end
    static constexpr std::uint32_t optional_header = 0x58;
    static constexpr std::uint32_t needle_token = 0x25C;
    static constexpr std::uint32_t width_mm = 100;

    PeFixture() : file_(0x1600, 0) {
        namespace L = orvane::modfile::layout;
        // DOS and PE headers: a 32-bit x86 DLL of three sections.
        file_[0] = 'M';
        file_[1] = 'Z';
        put32f(0x3C, 0x40);
        std::memcpy(&file_[0x40], "PE\0\0", 4);
        put16f(0x44, 0x14C);
        put16f(0x46, 3);
        put16f(0x54, 0xE0);
        put16f(0x56, 0x2102);
        const std::uint32_t o = optional_header;
        put16f(o, 0x10B);
        put32f(o + 28, base);
        put32f(o + 32, 0x1000);
        put32f(o + 36, 0x200);
        put32f(o + 56, image_size);
        put32f(o + 60, 0x200);
        put32f(o + 92, 16);
        directory(0, exports, 0x80);
        directory(2, resources, 0x60);
        section(0, ".text", text_rva, text_size, text_file, 0x60000020);
        section(1, ".data", data_rva, data_size, data_file, 0xC0000040);
        section(2, ".reloc", reloc_rva, reloc_size, reloc_file, 0x42000040);

        // Exports: ImportTable and Linkage, by name.
        word(exports + 20, 2);
        word(exports + 24, 2);
        word(exports + 28, 0x2040);
        word(exports + 32, 0x2048);
        word(exports + 36, 0x2050);
        word(0x2040, import_table);
        word(0x2044, linkage);
        word(0x2048, 0x2060);
        word(0x204C, 0x2070);
        put16(0x2050, 0);
        put16(0x2052, 1);
        text(0x2060, "ImportTable");
        text(0x2070, "Linkage");

        word(import_table + L::IMPORT_TABLE_PANELSentry, 0x0F);
        word(linkage + L::LINKAGE_ModuleID, 0x13);
        pointer(linkage + L::LINKAGE_ModuleInit, 0x1000);
        pointer(linkage + L::LINKAGE_ModuleDeinit, 0x1010);
        word(linkage + L::LINKAGE_ModuleVersion, 0x900);
        pointer(linkage + L::LINKAGE_gauge_header_ptr, gauge);

        word(gauge + L::GAUGEHDR_gauge_header_version, 800);
        pointer(gauge + L::GAUGEHDR_gauge_name, name);
        pointer(gauge + L::GAUGEHDR_elements_list, element_cell);
        for (std::uint32_t i = 0; i < L::gauge_routine_count; ++i)
            pointer(gauge + L::GAUGEHDR_query_routine + 4 * i, 0x1000);
        word(gauge + L::GAUGEHDR_size_x_mm, width_mm);
        pointer(gauge + L::GAUGEHDR_mouse_rect, mouse);
        pointer(gauge + L::GAUGEHDR_gauge_callback, 0x1050);
        text(name, "Fixture");
        pointer(element_cell, face);
        pointer(next_list, needle);

        element(face, 0, 0x100, 0, 0);
        pointer(face + L::ELEMENT_HEADER_next_element, next_list);
        element(needle, 1, 0x101, 50, 60);
        word(needle + L::ELEMENT_HEADER_ofs, 5);
        word(needle + L::ELEMENT_HEADER_ofs + 4, 2);
        word(needle + L::ELEMENT_NEEDLE_source_var + L::MODULE_VAR_id, needle_token);
        pointer(needle + L::ELEMENT_NEEDLE_nonlinearity, table);
        word(needle + L::ELEMENT_NEEDLE_nonlinearity_table_size, 2);
        pointer(needle + L::ELEMENT_NEEDLE_update_cb, 0x1050);
        table_point(0, 10, 20, 0.0);
        table_point(1, 30, 40, 100.0);

        mouse_record(0, 1, {0, 0, 100, 100}, -1, 0, 0);
        mouse_record(1, 2, {10, 10, 20, 20}, 1, 0x20000000, 0x1050);
        mouse_record(2, 3, {0, 0, 0, 0}, -1, 0, 0);

        // Resources: bitmap 0x100, language 0x409, a 2 x 2 24-bit DIB.
        const std::uint32_t r = resources;
        put16(r + 14, 1);
        word(r + 16, 2);
        word(r + 20, 0x80000018);
        put16(r + 0x18 + 14, 1);
        word(r + 0x18 + 16, 0x100);
        word(r + 0x18 + 20, 0x80000030);
        put16(r + 0x30 + 14, 1);
        word(r + 0x30 + 16, 0x409);
        word(r + 0x30 + 20, 0x48);
        word(r + 0x48, dib);
        word(r + 0x48 + 4, 56);
        word(dib, 40);
        word(dib + 4, 2);
        word(dib + 8, 2);
        put16(dib + 12, 1);
        put16(dib + 14, 24);
        for (std::uint32_t i = 0; i < 16; ++i)
            byte(dib + 40 + i, static_cast<std::uint8_t>(0x40 + i));

        // Code: four loads of the service pointer (ImportTable + 4).
        const std::uint32_t p = import_table + 4;
        code(0x1000, {0xA1}); // mov eax, [p]; call [eax + 0x60]; ret
        pointer(0x1001, p);
        code(0x1005, {0xFF, 0x50, 0x60, 0xC3});
        code(0x1010, {0x8B, 0x0D}); // mov ecx, [p]; mov edx, [ecx + 0xA0]; push eax; call edx
        pointer(0x1012, p);
        code(0x1016, {0x8B, 0x91, 0xA0, 0x00, 0x00, 0x00, 0x50, 0xFF, 0xD2, 0xC3});
        code(0x1020, {0x8B, 0x15}); // mov edx, [p]; xor edx, edx; call [edx + 0x64]: no call
        pointer(0x1022, p);
        code(0x1026, {0x33, 0xD2, 0xFF, 0x52, 0x64, 0xC3});
        code(0x1030, {0xA1}); // mov eax, [p]; mov esi, eax; call rel; call [esi + 0x90]
        pointer(0x1031, p);
        code(0x1035, {0x89, 0xC6, 0xE8, 0, 0, 0, 0, 0xFF, 0x96, 0x90, 0, 0, 0, 0xC3});
        code(0x1050, {0xC3});
    }

    void byte(std::uint32_t rva, std::uint8_t v) { file_[file_offset(rva)] = v; }
    void put16(std::uint32_t rva, std::uint16_t v) {
        byte(rva, static_cast<std::uint8_t>(v));
        byte(rva + 1, static_cast<std::uint8_t>(v >> 8));
    }
    void word(std::uint32_t rva, std::uint32_t v) {
        for (std::uint32_t i = 0; i < 4; ++i)
            byte(rva + i, static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void pointer(std::uint32_t rva, std::uint32_t target_rva) {
        word(rva, base + target_rva);
        relocations_.insert(rva);
    }
    void drop_relocation(std::uint32_t rva) { relocations_.erase(rva); }
    void text(std::uint32_t rva, std::string_view s) {
        for (std::size_t i = 0; i < s.size(); ++i)
            byte(static_cast<std::uint32_t>(rva + i), static_cast<std::uint8_t>(s[i]));
        byte(static_cast<std::uint32_t>(rva + s.size()), 0);
    }
    void code(std::uint32_t rva, std::initializer_list<std::uint8_t> b) {
        for (const std::uint8_t v : b) byte(rva++, v);
    }
    // A field of the headers, by file offset.
    void put16f(std::uint32_t at, std::uint16_t v) {
        file_[at] = static_cast<std::uint8_t>(v);
        file_[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void put32f(std::uint32_t at, std::uint32_t v) {
        for (std::uint32_t i = 0; i < 4; ++i)
            file_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void directory(std::uint32_t n, std::uint32_t rva, std::uint32_t size) {
        put32f(optional_header + 96 + 8 * n, rva);
        put32f(optional_header + 100 + 8 * n, size);
    }

    // The file with its relocation section written from the pointers laid so far.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out = file_;
        std::uint32_t at = reloc_file;
        auto put = [&](std::uint32_t off, std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                out[off + static_cast<std::uint32_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        std::vector<std::uint32_t> sites(relocations_.begin(), relocations_.end());
        for (std::size_t i = 0; i < sites.size();) {
            const std::uint32_t page = sites[i] & ~0xFFFu;
            std::size_t j = i;
            while (j < sites.size() && (sites[j] & ~0xFFFu) == page) ++j;
            const std::uint32_t entries = static_cast<std::uint32_t>(j - i);
            const std::uint32_t block = 8 + 2 * (entries + (entries & 1u));
            put(at, page, 4);
            put(at + 4, block, 4);
            for (std::size_t k = i; k < j; ++k)
                put(at + 8 + 2 * static_cast<std::uint32_t>(k - i), 0x3000u | (sites[k] & 0xFFFu),
                    2);
            at += block;
            i = j;
        }
        const std::uint32_t size = at - reloc_file;
        const std::uint32_t o = optional_header + 96 + 8 * 5;
        put(o, reloc_rva, 4);
        put(o + 4, size, 4);
        return out;
    }

    static std::uint32_t file_offset(std::uint32_t rva) {
        if (rva >= reloc_rva) return reloc_file + rva - reloc_rva;
        if (rva >= data_rva) return data_file + rva - data_rva;
        if (rva >= text_rva) return text_file + rva - text_rva;
        return rva;
    }

  private:
    struct Box {
        std::int32_t x, y, w, h;
    };

    void section(std::uint32_t i, const char* n, std::uint32_t rva, std::uint32_t size,
                 std::uint32_t file, std::uint32_t flags) {
        const std::uint32_t at = optional_header + 0xE0 + 40 * i;
        std::memcpy(&file_[at], n, std::strlen(n));
        put32f(at + 8, size);
        put32f(at + 12, rva);
        put32f(at + 16, size);
        put32f(at + 20, file);
        put32f(at + 36, flags);
    }

    void element(std::uint32_t at, std::uint32_t kind, std::uint32_t bitmap, std::int32_t x,
                 std::int32_t y) {
        namespace L = orvane::modfile::layout;
        word(at + L::ELEMENT_HEADER_element_type, kind);
        word(at + L::ELEMENT_HEADER_resource_id, bitmap);
        word(at + L::ELEMENT_HEADER_position, static_cast<std::uint32_t>(x));
        word(at + L::ELEMENT_HEADER_position + 4, static_cast<std::uint32_t>(y));
        pointer(at + L::ELEMENT_HEADER_gauge_header, gauge);
        word(at + L::ELEMENT_HEADER_image_flags, 0x83);
    }

    void table_point(std::uint32_t i, std::int32_t x, std::int32_t y, double value) {
        namespace L = orvane::modfile::layout;
        const std::uint32_t at = table + i * L::NONLINEARITY_size;
        word(at, static_cast<std::uint32_t>(x));
        word(at + 4, static_cast<std::uint32_t>(y));
        const auto bits = std::bit_cast<std::uint64_t>(value);
        word(at + L::NONLINEARITY_value, static_cast<std::uint32_t>(bits));
        word(at + L::NONLINEARITY_value + 4, static_cast<std::uint32_t>(bits >> 32));
    }

    void mouse_record(std::uint32_t i, std::uint32_t kind, Box box, std::int32_t cursor,
                      std::uint32_t flags, std::uint32_t routine) {
        namespace L = orvane::modfile::layout;
        const std::uint32_t at = mouse + i * L::MOUSERECT_size;
        word(at + L::MOUSERECT_rect_type, kind);
        word(at + L::MOUSERECT_relative_box, static_cast<std::uint32_t>(box.x));
        word(at + L::MOUSERECT_relative_box + 4, static_cast<std::uint32_t>(box.y));
        word(at + L::MOUSERECT_relative_box + 8, static_cast<std::uint32_t>(box.w));
        word(at + L::MOUSERECT_relative_box + 12, static_cast<std::uint32_t>(box.h));
        word(at + L::MOUSERECT_cursor, static_cast<std::uint32_t>(cursor));
        word(at + L::MOUSERECT_mouse_flags, flags);
        if (routine != 0) pointer(at + L::MOUSERECT_routine, routine);
    }

    std::vector<std::uint8_t> file_;
    std::set<std::uint32_t> relocations_;
};

#endif // ORVANE_TESTS_MODFILE_PE_FIXTURE_H
