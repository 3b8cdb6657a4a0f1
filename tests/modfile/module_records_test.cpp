// Orvane module-file tests: the static reader of gauge module files on a module built in
// memory (each fault it must refuse in one line), on the other maker's modules (the records
// their manifest lists), and on Orvane.gau (the records the linked module holds, and the
// service offsets the other maker's modules call).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "dial/bmp.h"
#include "host/cli/cli.h"
#include "host/loading/loading.h"
#include "host/modfile/layout.h"
#include "host/modfile/records.h"
#include "host/modfile/x86_decode.h"
#include "tests/modfile/pe_fixture.h"

#ifndef ORVANE_TEST_WIN32_DIR
// An empty default lets the file build where the configure step defines no folder. folder() then
// returns an empty path unless the environment names one, and the fixtures that use it skip their
// tests.
#define ORVANE_TEST_WIN32_DIR ""
#endif
#ifndef ORVANE_TEST_REAL_MODULES_DIR
#define ORVANE_TEST_REAL_MODULES_DIR ""
#endif
#ifndef ORVANE_TEST_BITMAPS_DIR
// Unlike the two folders above, this one has no environment variable to replace it: it goes
// straight to load_linked_module.
#define ORVANE_TEST_BITMAPS_DIR ""
#endif

namespace {

namespace fs = std::filesystem;
namespace L = orvane::modfile::layout;
using namespace orvane::modfile;
using Offsets = std::map<std::uint32_t, std::uint32_t>; // service offset -> calls

// The fixture places its parts by RVA, but the reader reports absolute addresses. With the base at
// 0x10000000, va(0x1050) is 0x10001050, the callback address the text output shows.
constexpr std::uint32_t va(std::uint32_t rva) { return PeFixture::base + rva; }

// A file that cannot be opened gives an empty vector, not an error. read_module_records then
// refuses it with "no MZ header", so a missing file fails the caller's check on records.
std::vector<std::uint8_t> slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The map drops the order of the services and keeps one count per offset, so a test can compare
// offsets and calls in one equality.
Offsets offsets(const ModuleRecords& m) {
    Offsets out;
    for (const ServiceCalls& s : m.services) out[s.offset] = s.calls;
    return out;
}

// This leaves out the call counts, for the modules whose expected data lists just which services
// they call.
std::set<std::uint32_t> offset_set(const ModuleRecords& m) {
    std::set<std::uint32_t> out;
    for (const ServiceCalls& s : m.services) out.insert(s.offset);
    return out;
}

// The folder from the environment, else the configure's; empty if neither names one.
fs::path folder(const char* variable, const char* configured) {
    // A variable that is set but empty counts as unset, so it cannot hide the configured folder.
    if (const char* env = std::getenv(variable); env != nullptr && *env != '\0') return env;
    return configured;
}

// --- The module built in memory ------------------------------------------------------

TEST(ModuleRecords, ReadTheFixtureThroughSectionsExportsAndRelocations) {
    const PeFixture f;
    // The bytes stay in a variable because bitmap_dib below needs them again: it takes the file's
    // bytes together with the bitmap's record.
    const auto bytes = f.bytes();
    const RecordsRead r = read_module_records(bytes);
    ASSERT_TRUE(r.records) << r.error;
    const ModuleRecords& m = *r.records;
    EXPECT_EQ(m.module_id, 0x13u);
    EXPECT_EQ(m.link_version, 0x900u);
    EXPECT_EQ(m.init, va(0x1000));
    EXPECT_EQ(m.deinit, va(0x1010));
    EXPECT_EQ(m.import_id, 0x0Fu);
    ASSERT_EQ(m.gauges.size(), 1u);
    const Gauge& g = m.gauges[0];
    EXPECT_EQ(g.name, "Fixture");
    EXPECT_EQ(g.version, 800u);
    EXPECT_EQ(g.width_mm, PeFixture::width_mm);
    EXPECT_EQ(g.callback, va(0x1050));
    ASSERT_EQ(g.elements.size(), 2u);
    const Element& face = g.elements[0];
    const Element& needle = g.elements[1];
    EXPECT_EQ(face.kind, kind_static_image);
    EXPECT_EQ(face.bitmap_id, 0x100u);
    EXPECT_EQ(face.next_list, va(PeFixture::next_list));
    // next_list is an address in the image, while next holds indices into g.elements. The list
    // with the needle's address therefore reads as {1}, and the needle's parent is index 0, the
    // face.
    EXPECT_EQ(face.next, std::vector<std::size_t>{1});
    EXPECT_EQ(needle.parent, 0u);
    EXPECT_EQ(needle.depth, 1u);
    for (const Element& e : g.elements) {
        EXPECT_EQ(e.owner, g.address);
        EXPECT_EQ(e.flags, 0x83u);
    }
    EXPECT_EQ(needle.kind, kind_needle);
    EXPECT_EQ(needle.x, 50);
    EXPECT_EQ(needle.y, 60);
    EXPECT_EQ(needle.ofs_x, 5);
    EXPECT_EQ(needle.ofs_y, 2);
    ASSERT_EQ(needle.channels.size(), 1u);
    EXPECT_EQ(needle.channels[0].token, PeFixture::needle_token);
    EXPECT_EQ(needle.channels[0].callback, va(0x1050));
    EXPECT_EQ(needle.table, va(PeFixture::table));
    // The table's points come back in file order: (10,20) for value 0, then (30,40) for value 100.
    // Both the count and the last point are checked, so a wrong stride between entries would show.
    ASSERT_EQ(needle.points.size(), 2u);
    EXPECT_EQ(needle.points[1].x, 30);
    EXPECT_EQ(needle.points[1].y, 40);
    EXPECT_EQ(needle.points[1].value, 100.0);
    // The record that ends the list is not counted. Index 1 is the child record whose box is
    // 10,10,20,20.
    ASSERT_EQ(g.mouse.size(), 3u);
    EXPECT_EQ(g.mouse[1].kind, 2u);
    EXPECT_EQ(g.mouse[1].x, 10);
    EXPECT_EQ(g.mouse[1].w, 20);
    EXPECT_EQ(g.mouse[1].cursor, 1);
    EXPECT_EQ(g.mouse[1].flags, 0x20000000u);
    EXPECT_TRUE(g.mouse[1].routine_is_code);
    EXPECT_TRUE(m.notes.empty());
    // The bitmap resource is a DIB the BMP reader decodes.
    ASSERT_EQ(m.bitmaps.size(), 1u);
    EXPECT_EQ(m.bitmaps[0].id, 0x100u);
    const auto bmp = orvane::dial::read_bmp(bitmap_dib(bytes, m.bitmaps[0]));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->width, 2);
    EXPECT_EQ(bmp->height, 2);
}

// Each load of the service pointer followed to its call: straight, through a register
// loaded from the table, through a copy that a call does not clobber; a pointer register
// overwritten before the call is no call.
TEST(ModuleRecords, ServiceCallsFollowedThroughRegisters) {
    const auto bytes = PeFixture().bytes();
    const RecordsRead r = read_module_records(bytes);
    ASSERT_TRUE(r.records) << r.error;
    EXPECT_EQ(offsets(*r.records), (Offsets{{0x60, 1}, {0x90, 1}, {0xA0, 1}}));
    // The counts must add up: the three calls found at 0x60, 0x90 and 0xA0 and the one load that
    // leads to no call make four loads.
    EXPECT_EQ(r.records->service_loads, 4u);
    EXPECT_EQ(r.records->service_unfollowed, 1u);
}

TEST(ModuleRecords, UnknownKindIsNamedAndItsWordsShown) {
    PeFixture f;
    // Writing 9 over the needle's kind leaves the rest of its record as it was. The file is still
    // read, with a note, and the words checked below are the needle's own fields seen without
    // their names.
    f.word(PeFixture::needle + L::ELEMENT_HEADER_element_type, 9);
    const auto bytes = f.bytes();
    const RecordsRead r = read_module_records(bytes);
    ASSERT_TRUE(r.records) << r.error;
    ASSERT_EQ(r.records->notes.size(), 1u);
    EXPECT_NE(r.records->notes[0].find("has kind 9, which the host does not know"),
              std::string::npos);
    const Element& e = r.records->gauges[0].elements[1];
    // Its record runs to the gauge's name, the next object the reader knows of.
    EXPECT_EQ(e.extent, PeFixture::name - PeFixture::needle);
    ASSERT_FALSE(e.words.empty());
    // The listing starts past the common header: the needle's position at +8 and owner at +32 are
    // not zero, yet the first word shown is the variable's token at +96.
    EXPECT_EQ(e.words[0].offset, L::ELEMENT_NEEDLE_source_var + L::MODULE_VAR_id);
    EXPECT_EQ(e.words[0].value, PeFixture::needle_token);
    EXPECT_FALSE(e.words[0].pointer);
    // The table's address must be marked as a pointer, where the token above is plain data. The
    // search goes by offset because the word's index depends on how many words are listed before
    // it.
    EXPECT_TRUE(std::any_of(e.words.begin(), e.words.end(), [](const Word& w) {
        return w.offset == L::ELEMENT_NEEDLE_nonlinearity && w.pointer;
    }));
}

// A case damages the module in one of two ways: through the fixture before the bytes are built, or
// in the finished bytes. The loop calls fault without testing it, and calling an empty
// std::function throws, so a case that damages the bytes must pass a do-nothing function.
// bytes_fault may be null. error is a part of the message, not the whole of it.
struct Hostile {
    const char* name;
    std::function<void(PeFixture&)> fault;                       // before the file is written
    std::function<void(std::vector<std::uint8_t>&)> bytes_fault; // after
    const char* error;                                           // what the line says
};

TEST(ModuleRecords, HostileFilesAreRefusedInOneLine) {
    using B = std::vector<std::uint8_t>;
    // This stands in fault for the cases that damage the finished bytes, which start from a sound
    // fixture.
    const auto none = [](PeFixture&) {};
    const std::vector<Hostile> cases = {
        {"empty", none, [](B& b) { b.clear(); }, "not a Windows module: no MZ header"},
        {"cut in the DOS header", none, [](B& b) { b.resize(40); }, "truncated: 40 bytes"},
        {"cut in the PE header", none, [](B& b) { b.resize(0x50); }, "truncated: the PE header"},
        {"cut in a section", none, [](B& b) { b.resize(0x900); },
         "truncated: section 1's bytes end at 0x1000"},
        {"no PE signature", none, [](B& b) { b[0x40] = 'X'; }, "not a PE image"},
        {"64-bit", none, [](B& b) { b[PeFixture::optional_header + 1] = 0x02; }, "a 64-bit image"},
        {"section outside the image",
         [](PeFixture& f) { f.put32f(PeFixture::optional_header + 56, 0x2800); }, nullptr,
         "section 1 lies outside the image"},
        {"no exports", [](PeFixture& f) { f.directory(0, 0, 0); }, nullptr, "no exports"},
        {"export names outside", [](PeFixture& f) { f.word(PeFixture::exports + 32, 0x90000); },
         nullptr, "the export table points outside the image"},
        {"no Linkage", [](PeFixture& f) { f.text(0x2070, "Linkagf"); }, nullptr,
         "no Linkage export"},
        {"gauge header outside the image",
         [](PeFixture& f) { f.word(PeFixture::linkage + L::LINKAGE_gauge_header_ptr, 0x10100000); },
         nullptr, "gauge table entry 0 0x10100000 points outside the image"},
        {"gauge table with no null",
         [](PeFixture& f) {
             // The limit is 256 entries, so 300 pointers with no null among them pass it. They
             // also fit before the section's end: 0x2600 + 24 + 4 * 300 = 0x2AC8, below 0x2C00, so
             // the limit is what stops the reader, not the end of the image.
             for (std::uint32_t i = 0; i < 300; ++i)
                 f.pointer(PeFixture::spare + 24 + 4 * i, PeFixture::gauge);
             // The word at 0x2044 gives the RVA where Linkage is read, so this moves Linkage to
             // the spare area. Its gauge table then starts 24 bytes in, where the loop wrote its
             // pointers. The value is an RVA, so it goes in with word(), not pointer().
             f.word(0x2044, PeFixture::spare);
         },
         nullptr, "the gauge table has no null within 256 entries"},
        {"gauge table running off its section",
         [](PeFixture& f) {
             // Linkage moves to 0x2B00, so its table starts at 0x2B18. The room up to 0x2C00 is
             // 0xE8 = 232 bytes, or 58 pointers, numbered 0 to 57. Entry 58 would be read at
             // 0x10002C00, the address in the message, long before the limit of 256.
             for (std::uint32_t at = 0x2B18; at < 0x2C00; at += 4) f.pointer(at, PeFixture::gauge);
             f.word(0x2044, 0x2B00);
         },
         nullptr, "gauge table entry 58 at 0x10002C00 lies outside the image"},
        {"a loop in a next list",
         [](PeFixture& f) {
             // The face lists the needle, and the needle now lists the face through the spare
             // list. A walk that did not notice an element among its own ancestors would go round
             // without end.
             f.pointer(PeFixture::spare_list, PeFixture::face);
             f.pointer(PeFixture::needle + L::ELEMENT_HEADER_next_element, PeFixture::spare_list);
         },
         nullptr, "lists itself through its next lists (a loop)"},
        {"a next list with no null",
         [](PeFixture& f) {
             // The face's next list is moved to 300 pointers to the same needle. They end at
             // 0x2600 + 4 * 300 = 0x2AB0, inside the section, so the reader meets the limit of 256
             // entries before it runs out of bytes.
             for (std::uint32_t i = 0; i < 300; ++i)
                 f.pointer(PeFixture::spare + 4 * i, PeFixture::needle);
             f.pointer(PeFixture::face + L::ELEMENT_HEADER_next_element, PeFixture::spare);
         },
         nullptr, "its next list has no null within 256 entries"},
        {"an element off the image's end",
         [](PeFixture& f) { f.pointer(PeFixture::next_list, 0x2BF0); }, nullptr,
         "lies outside the image"},
        {"a pointer the loader does not move",
         [](PeFixture& f) {
             // A loader that moves the image adjusts just the words its relocations name. A word
             // without one would keep its old value, so the reader does not accept it as an
             // address, even where the number would fall inside the image.
             f.drop_relocation(PeFixture::needle + L::ELEMENT_HEADER_gauge_header);
         },
         nullptr, "which the loader does not relocate: no address"},
        {"a needle table outside the image",
         [](PeFixture& f) {
             // The address is far above the image, which starts at 0x10000000, so the reader must
             // check the table's place before it reads any points from it.
             f.word(PeFixture::needle + L::ELEMENT_NEEDLE_nonlinearity, 0x20000000);
         },
         nullptr, "needle table 0x20000000 points outside the image"},
        {"a broken relocation block", none, [](B& b) { b[PeFixture::reloc_file + 4] = 3; },
         "the base relocations are broken"},
        {"resource data outside the file",
         [](PeFixture& f) { f.word(PeFixture::resources + 0x48 + 4, 0x100000); }, nullptr,
         "resource 2/0x100's data lies outside the file"},
        {"a gauge name holding a line break",
         [](PeFixture& f) {
             // The line break alone is not what gets the file refused. It is here so that the
             // refusal quotes the gauge's name, which must appear as \x0A to keep the message on
             // one line.
             f.text(PeFixture::name, "Fix\nture");
             // This is the fault that brings the refusal: 0x2BF0 is 16 bytes before the image's
             // end at 0x2C00, so the element starts inside but its record does not fit.
             f.pointer(PeFixture::next_list, 0x2BF0);
         },
         nullptr, "gauge 0 'Fix\\x0Ature': element 0x10002BF0"},
        {"a gauge name that never ends",
         [](PeFixture& f) {
             // The letters fill the space from 0x2600 to 0x2C00, 1536 bytes, so no zero byte ends
             // the name before the image does.
             for (std::uint32_t at = PeFixture::spare; at < 0x2C00; ++at) f.byte(at, 'A');
             f.pointer(PeFixture::gauge + L::GAUGEHDR_gauge_name, PeFixture::spare);
         },
         nullptr, "gauge 0's name at 0x10002600 does not end in the image"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new fixture, so one fault cannot cause the next case's refusal.
        PeFixture f;
        c.fault(f);
        auto bytes = f.bytes();
        if (c.bytes_fault) c.bytes_fault(bytes);
        const RecordsRead r = read_module_records(bytes);
        // EXPECT lets the loop go on, so one wrong refusal does not hide the cases after it.
        // SCOPED_TRACE puts the case's name on each failure.
        EXPECT_FALSE(r.records);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // Names read from the file end up in the message, so a line break in one of them would
        // split it in two.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

// --- The decoder ------------------------------------------------------------------------

TEST(X86Decode, LengthsAndFormsOfWhatCompilersEmit) {
    using x86::Kind;
    // The length matters as much as the kind: a reader going through code adds it to find the next
    // instruction, so one wrong length would misread what follows. mov eax, [esp + 4] is 4 bytes:
    // opcode, ModRM, SIB and an 8-bit displacement.
    struct Case {
        std::vector<std::uint8_t> code;
        std::uint8_t length;
        Kind kind;
    };
    // The 0x66 prefix shortens an immediate from four bytes to two, so mov ax, 1 is 1 + 1 + 2 = 4
    // bytes. jne counts as other because the code after it can still run, while ret and jmp rel8
    // end the straight run. Storing the number 0x1015B is other too, since nothing is loaded from
    // memory.
    const std::vector<Case> cases = {
        {{0xA1, 1, 2, 3, 4}, 5, Kind::load},                       // mov eax, [abs]
        {{0x8B, 0x0D, 1, 2, 3, 4}, 6, Kind::load},                 // mov ecx, [abs]
        {{0x8B, 0x91, 0xA0, 0, 0, 0}, 6, Kind::load},              // mov edx, [ecx + 0xA0]
        {{0x8B, 0x44, 0x24, 0x04}, 4, Kind::load},                 // mov eax, [esp + 4]
        {{0x89, 0xC6}, 2, Kind::copy},                             // mov esi, eax
        {{0xFF, 0x50, 0x60}, 3, Kind::call_memory},                // call [eax + 0x60]
        {{0xFF, 0x96, 0x90, 0, 0, 0}, 6, Kind::call_memory},       // call [esi + 0x90]
        {{0xFF, 0xD2}, 2, Kind::call_reg},                         // call edx
        {{0xFF, 0x60, 0x04}, 3, Kind::jump_memory},                // jmp [eax + 4]
        {{0xE8, 0, 0, 0, 0}, 5, Kind::call_near},                  // call rel32
        {{0xC7, 0x44, 0x24, 0x04, 1, 0, 0, 0}, 8, Kind::other},    // mov [esp + 4], 1
        {{0xC7, 0x04, 0x24, 0x5B, 0x01, 0x01, 0}, 7, Kind::other}, // mov [esp], 0x1015B
        {{0xF2, 0x0F, 0x10, 0x05, 1, 2, 3, 4}, 8, Kind::other},    // movsd xmm0, [abs]
        {{0x66, 0x0F, 0x2F, 0xC1}, 4, Kind::other},                // comisd xmm0, xmm1
        {{0xDD, 0x1C, 0x24}, 3, Kind::other},                      // fstp qword [esp]
        {{0x0F, 0x85, 1, 0, 0, 0}, 6, Kind::other},                // jne rel32
        {{0x66, 0xB8, 1, 0}, 4, Kind::other},                      // mov ax, 1
        {{0x81, 0xEC, 0x1C, 0, 0, 0}, 6, Kind::other},             // sub esp, 0x1C
        {{0x64, 0xA1, 0, 0, 0, 0}, 6, Kind::load},                 // mov eax, fs:[0]
        {{0xC2, 0x04, 0x00}, 3, Kind::ends},                       // ret 4
        {{0xEB, 0x10}, 2, Kind::ends},                             // jmp rel8
    };
    for (const Case& c : cases) {
        const auto i = x86::decode(c.code);
        // ASSERT, not EXPECT, because the next lines read through the optional, which is empty
        // when the bytes do not decode.
        ASSERT_TRUE(i) << "first byte " << int(c.code[0]);
        EXPECT_EQ(i->length, c.length) << "first byte " << int(c.code[0]);
        EXPECT_EQ(i->kind, c.kind) << "first byte " << int(c.code[0]);
    }
    // Cut short, or a form not decoded: nothing, never a read past the bytes.
    for (const std::vector<std::uint8_t>& code : std::vector<std::vector<std::uint8_t>>{
             {}, {0x8B}, {0x8B, 0x44, 0x24}, {0xA1, 1, 2}, {0x0F}, {0x67, 0x8B, 0x00}, {0x66}})
        EXPECT_FALSE(x86::decode(code));
    // What is overwritten: the destination, and eax, ecx and edx by a call.
    EXPECT_EQ(x86::decode(std::vector<std::uint8_t>{0x33, 0xD2})->written, 1u << x86::edx);
    // written holds one bit for each register, in x86's own numbering: eax 0, ecx 1, edx 2, ebx 3.
    // The mask 0x0F keeps these four, and 0x07 says a call overwrites the first three and leaves
    // ebx. A service pointer copied to a register that survives calls can therefore still be
    // followed.
    EXPECT_EQ(x86::decode(std::vector<std::uint8_t>{0xFF, 0xD2})->written & 0x0Fu, 0x07u);
}

// --- The other maker's modules -----------------------------------------------------------

struct RealGauge {
    const char* name;
    std::uint32_t width_mm;
    std::size_t elements;
    // The record that ends a mouse list is left out of this number, as the reader leaves it out.
    std::size_t mouse_records;
};

// The maps and sets are compared whole with what the reader finds, so a bitmap or service too many
// fails as surely as one missing.
struct RealModule {
    const char* file;
    std::vector<RealGauge> gauges;
    std::map<std::uint32_t, std::pair<int, int>> bitmaps; // id -> width, height
    std::set<std::uint32_t> services;
};

// The records MANIFEST.md lists, file by file.
const std::vector<RealModule>& real_modules() {
    // These are the seven services both modules call to run their element lists. The offsets go up
    // by 4 except at the end, where 0x78 is skipped.
    static const std::set<std::uint32_t> lifecycle = {0x60, 0x64, 0x68, 0x6C, 0x70, 0x74, 0x7C};
    // The set is taken by value, so adding a module's own offsets leaves the shared lifecycle set
    // unchanged for the next module.
    auto with = [](std::set<std::uint32_t> s, std::initializer_list<std::uint32_t> more) {
        s.insert(more);
        return s;
    };
    static const std::vector<RealModule> modules = {
        {"dsd_xml_sound3.gau",
         {{"dsd_xml_sound3", 20, 1, 0}},
         {{0x100, {10, 10}}},
         with(lifecycle, {0xCC, 0xD0, 0xD4, 0xDC})},
        {"dsd_fsx_xml_sound.gau",
         {{"Sound", 10, 1, 0}, {"Debugger", 250, 4, 7}},
         {{0x100, {10, 10}}, {0x200, {150, 25}}},
         with(lifecycle, {0x90, 0x94, 0xA0, 0xA4, 0xCC, 0xD0, 0xD4, 0xDC, 0x140, 0x144})},
    };
    return modules;
}

class RealModules : public ::testing::Test {
  protected:
    fs::path dir;
    // The other maker's files are optional: GTEST_SKIP in SetUp keeps the test's body from
    // running, so the bodies can use dir without checking it.
    void SetUp() override {
        dir = folder("ORVANE_REAL_MODULES", ORVANE_TEST_REAL_MODULES_DIR);
        if (dir.empty() || !fs::is_directory(dir))
            GTEST_SKIP() << "no folder of other makers' modules at '" << dir.string()
                         << "' (ORVANE_REAL_MODULES, or ../shared/realmodules beside the tree)";
    }
};

TEST_F(RealModules, RecordsAsTheManifestListsThem) {
    for (const RealModule& expected : real_modules()) {
        SCOPED_TRACE(expected.file);
        const auto bytes = slurp(dir / expected.file);
        const RecordsRead r = read_module_records(bytes);
        ASSERT_TRUE(r.records) << r.error;
        const ModuleRecords& m = *r.records;
        EXPECT_EQ(m.image_base, 0x10000000u);
        EXPECT_EQ(m.module_id, 0x13u);
        EXPECT_EQ(m.link_version, 0x900u);
        EXPECT_EQ(m.import_id, 0x0Fu);
        EXPECT_GT(m.relocations, 0u);
        // The count is asserted first because the loop uses one index for both the gauges read and
        // the gauges expected.
        ASSERT_EQ(m.gauges.size(), expected.gauges.size());
        for (std::size_t gi = 0; gi < m.gauges.size(); ++gi) {
            const Gauge& g = m.gauges[gi];
            const RealGauge& want = expected.gauges[gi];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(g.name, want.name);
            EXPECT_EQ(g.version, 800u);
            EXPECT_EQ(g.width_mm, want.width_mm);
            EXPECT_EQ(g.elements.size(), want.elements);
            EXPECT_EQ(g.mouse.size(), want.mouse_records);
            for (const std::uint32_t routine : g.routines) EXPECT_NE(routine, 0u);
            for (const Element& e : g.elements) {
                EXPECT_EQ(e.owner, g.address) << "owner at +" << L::ELEMENT_HEADER_gauge_header;
                EXPECT_EQ(e.flags, 0x83u) << "flags at +" << L::ELEMENT_HEADER_image_flags;
                EXPECT_TRUE(e.kind == kind_static_image || e.kind == kind_text) << e.kind;
                if (e.kind == kind_text) {
                    // A text element has no bitmap of its own and holds 0xFFFFFFFF in that field.
                    // The static images must name a bitmap the module really contains.
                    EXPECT_EQ(e.bitmap_id, 0xFFFFFFFFu);
                } else {
                    EXPECT_TRUE(expected.bitmaps.contains(e.bitmap_id)) << e.bitmap_id;
                }
            }
        }
        std::map<std::uint32_t, std::pair<int, int>> bitmaps;
        for (const Bitmap& b : m.bitmaps) {
            // Each bitmap is decoded, not just counted, so the sizes compared below come from the
            // resource data and would show a wrong offset into the file.
            const auto bmp = orvane::dial::read_bmp(bitmap_dib(bytes, b));
            ASSERT_TRUE(bmp) << b.id;
            bitmaps[b.id] = {bmp->width, bmp->height};
        }
        EXPECT_EQ(bitmaps, expected.bitmaps);
        EXPECT_EQ(offset_set(m), expected.services);
        // Zero here means that each load of the service pointer led to a call, so the set of
        // offsets above has no gaps from code the reader could not follow.
        EXPECT_EQ(m.service_unfollowed, 0u);
        EXPECT_TRUE(m.notes.empty());
    }
}

// Debugger's tree and mouse list: the face, its next list (at +40) leading to three text
// elements one after another; the mouse records' kinds, boxes, cursors, flags and routines.
TEST_F(RealModules, DebuggerTreeAndMouseList) {
    const auto bytes = slurp(dir / "dsd_fsx_xml_sound.gau");
    const RecordsRead r = read_module_records(bytes);
    ASSERT_TRUE(r.records) << r.error;
    const Gauge& g = r.records->gauges.at(1);
    ASSERT_EQ(g.elements.size(), 4u);
    // Each element is the one child of the element before it, so this gauge's tree is a plain
    // chain: the depth equals the index, and element i lists just i + 1.
    const std::vector<std::uint32_t> kinds = {0, 2, 2, 2};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g.elements[i].kind, kinds[i]);
        EXPECT_EQ(g.elements[i].depth, i);
        if (i < 3) {
            EXPECT_EQ(g.elements[i].next, std::vector<std::size_t>{i + 1});
        }
    }
    // The last text element has no next list at all: the field is null, rather than pointing to an
    // empty list.
    EXPECT_EQ(g.elements[3].next_list, 0u);
    EXPECT_EQ(g.elements[0].bitmap_id, 0x200u);
    std::vector<std::uint32_t> mouse_kinds;
    for (const MouseRecord& m : g.mouse) mouse_kinds.push_back(m.kind);
    EXPECT_EQ(mouse_kinds, (std::vector<std::uint32_t>{1, 1, 4, 3, 2, 2, 3}));
    // Index 4 is the first of the two records of kind 2. Its box is 75 wide in a face whose bitmap
    // is 150 wide, so it covers about the left half.
    const MouseRecord& left = g.mouse[4];
    EXPECT_EQ(std::vector<int>({left.x, left.y, left.w, left.h}), std::vector<int>({1, 1, 75, 25}));
    EXPECT_EQ(left.cursor, 2);
    EXPECT_EQ(left.flags, 0x20200000u);
    EXPECT_TRUE(left.routine_is_code);
    EXPECT_TRUE(g.mouse[5].routine_is_code);
    EXPECT_FALSE(g.mouse[2].routine_is_code); // the tooltip record's routine word is text
}

// The record sizes the layout gives, where the next object the reader knows of starts
// right after a record: a static image (96 bytes), a gauge header (204), a mouse list of
// 44-byte records, ImportTable (16).
TEST_F(RealModules, RecordSizesEndWhereTheNextObjectStarts) {
    const auto newer = slurp(dir / "dsd_fsx_xml_sound.gau");
    const RecordsRead r = read_module_records(newer);
    ASSERT_TRUE(r.records) << r.error;
    const Gauge& sound = r.records->gauges.at(0);
    const Gauge& debugger = r.records->gauges.at(1);
    // Each equality takes a record's address, adds the layout's size and must land exactly on
    // another object found on its own. A size wrong by one field would miss it. This holds because
    // these files place the objects with no gap between them, which another module need not do.
    EXPECT_EQ(sound.elements.at(0).address + L::ELEMENT_STATIC_IMAGE_size, sound.elements_list);
    EXPECT_EQ(debugger.elements.at(0).address + L::ELEMENT_STATIC_IMAGE_size, debugger.mouse_list);
    EXPECT_EQ(sound.address + L::GAUGEHDR_size, debugger.elements_list);
    EXPECT_EQ(debugger.address + L::GAUGEHDR_size, r.records->import_table);
    // With seven records and the one that ends the list, the list takes 8 * 44 = 352 bytes. The
    // checks around it form a chain: the face, then 96 bytes on the mouse list, 352 on the gauge
    // header, and 204 on ImportTable.
    EXPECT_EQ(debugger.mouse_list + (debugger.mouse.size() + 1) * L::MOUSERECT_size,
              debugger.address); // the end record, then Debugger's header
    const auto older = slurp(dir / "dsd_xml_sound3.gau");
    const RecordsRead o = read_module_records(older);
    ASSERT_TRUE(o.records) << o.error;
    const Gauge& g = o.records->gauges.at(0);
    EXPECT_EQ(g.elements.at(0).address + L::ELEMENT_STATIC_IMAGE_size, g.elements_list);
    EXPECT_EQ(o.records->import_table + L::IMPORT_TABLE_size, o.records->linkage);
}

// --- Orvane.gau ----------------------------------------------------------------------------

class OrvaneGau : public ::testing::Test {
  protected:
    std::vector<std::uint8_t> bytes;
    // Filled at the end of SetUp. A skip or a failed ASSERT there keeps the test's body from
    // running, so the tests read through the optional without checking it.
    std::optional<ModuleRecords> records;
    void SetUp() override {
        const fs::path win32 = folder("ORVANE_WIN32_DIR", ORVANE_TEST_WIN32_DIR);
        // With no folder named the tests are skipped, but a folder that is named and does not hold
        // Orvane.gau is a failure, so a broken build is not passed over in silence.
        if (win32.empty()) GTEST_SKIP() << "ORVANE_WIN32_DIR is not set: no Orvane.gau to read";
        const fs::path gau = win32 / "Orvane.gau";
        ASSERT_TRUE(fs::is_regular_file(gau)) << gau << " is missing";
        bytes = slurp(gau);
        RecordsRead r = read_module_records(bytes);
        ASSERT_TRUE(r.records) << r.error;
        records = std::move(r.records);
    }
};

// Read from the file, every gauge's records are the linked module's: names, widths, each
// element's kind, bitmap, place and depth in the tree (through the next lists at +40), its
// owner (+32) and flags (+48), its kind's numbers, and each mouse record.
TEST_F(OrvaneGau, RecordsAreTheLinkedModules) {
    const auto linked = orvane::host::load_linked_module(ORVANE_TEST_BITMAPS_DIR);
    // This is a reference into the linked module, so linked must stay alive for as long as the
    // gauges are read.
    const auto& gauges = linked->gauges();
    ASSERT_EQ(records->gauges.size(), gauges.size());
    for (std::size_t gi = 0; gi < gauges.size(); ++gi) {
        const GAUGEHDR& want = *gauges[gi];
        const Gauge& got = records->gauges[gi];
        SCOPED_TRACE(want.gauge_name);
        EXPECT_EQ(got.name, want.gauge_name);
        EXPECT_EQ(got.version, want.gauge_header_version);
        EXPECT_EQ(got.width_mm, want.size_x_mm);
        // The file's elements and the linked tree are matched by index, so both walks must list
        // the elements in the same order, not just hold the same ones.
        const auto tree = orvane::host::element_tree(want);
        ASSERT_EQ(got.elements.size(), tree.size());
        for (std::size_t i = 0; i < tree.size(); ++i) {
            const ELEMENT_HEADER& w = *tree[i].element;
            const Element& e = got.elements[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(e.depth, tree[i].depth);
            EXPECT_EQ(e.kind, w.element_type);
            EXPECT_EQ(e.bitmap_id, w.resource_id);
            EXPECT_EQ(e.x, w.position.x);
            EXPECT_EQ(e.y, w.position.y);
            EXPECT_EQ(e.ofs_x, w.ofs.x);
            EXPECT_EQ(e.ofs_y, w.ofs.y);
            // The owner is compared with the address read from the file, because the linked
            // module's own pointers are addresses in this process and would differ. The flags have
            // no such trouble and are checked both against 0x83 and against the linked record.
            EXPECT_EQ(e.owner, got.address) << "owner at +" << L::ELEMENT_HEADER_gauge_header;
            EXPECT_EQ(e.flags, 0x83u) << "flags at +" << L::ELEMENT_HEADER_image_flags;
            EXPECT_EQ(e.flags, w.image_flags);
            // The two addresses cannot be equal, so the check is just that both have a failure
            // list or neither has.
            EXPECT_EQ(e.failure_list != 0, w.failure_systems != nullptr);
            if (e.kind == kind_needle) {
                // The cast goes from the header to the whole record around it, so it is valid only
                // once the kind is known; the kind was compared with the linked element's above.
                const auto& n = reinterpret_cast<const ELEMENT_NEEDLE&>(w);
                EXPECT_EQ(e.channels.at(0).token, n.source_var.id);
                EXPECT_EQ(e.table_size, n.nonlinearity_table_size);
                ASSERT_EQ(e.points.size(),
                          std::min<std::size_t>(n.nonlinearity_table_size, max_table_points));
                // The reader keeps at most max_table_points points, while table_size holds the
                // full number the record states. The loop runs over the points that were kept,
                // which the linked table must hold as well.
                for (std::size_t p = 0; p < e.points.size(); ++p) {
                    EXPECT_EQ(e.points[p].x, n.nonlinearity[p].pt.x);
                    EXPECT_EQ(e.points[p].y, n.nonlinearity[p].pt.y);
                    EXPECT_EQ(e.points[p].value, n.nonlinearity[p].value);
                }
            }
            if (e.kind == kind_icon) {
                const auto& icon = reinterpret_cast<const ELEMENT_ICON&>(w);
                EXPECT_EQ(e.switch_count, icon.switch_count);
                EXPECT_EQ(e.switch_type, icon.switch_type);
            }
            if (e.kind == kind_slider) {
                const auto& s = reinterpret_cast<const ELEMENT_SLIDER&>(w);
                // Channel 0 is the x axis and channel 1 the y axis, so swapping them in the reader
                // would show wherever the two scales differ.
                EXPECT_EQ(e.channels.at(0).scale, s.scale_x);
                EXPECT_EQ(e.channels.at(1).scale, s.scale_y);
            }
            if (e.kind == kind_moving_image) {
                const auto& s = reinterpret_cast<const ELEMENT_MOVING_IMAGE&>(w);
                // One limit is checked on each axis: the lower on x and the upper on y. Together
                // they tell the axes apart and min from max.
                EXPECT_EQ(e.channels.at(0).min, s.min_x);
                EXPECT_EQ(e.channels.at(1).max, s.max_y);
            }
            if (e.kind == kind_sprite) {
                const auto& s = reinterpret_cast<const ELEMENT_SPRITE&>(w);
                EXPECT_EQ(e.channels.at(2).scale, s.scale_0);
                EXPECT_EQ(e.texture_scale_x, s.texture_scale_x);
            }
        }
        std::size_t mouse = 0;
        while (want.mouse_rect != nullptr && want.mouse_rect[mouse].rect_type != 0) ++mouse;
        // The linked list ends at a record of type 0 and a null list counts as empty. The reader
        // must stop at the same place, and the assertion keeps the loop below inside both lists.
        ASSERT_EQ(got.mouse.size(), mouse);
        for (std::size_t i = 0; i < mouse; ++i) {
            const MOUSERECT& w = want.mouse_rect[i];
            EXPECT_EQ(got.mouse[i].kind, w.rect_type);
            EXPECT_EQ(got.mouse[i].x, w.relative_box.x);
            EXPECT_EQ(got.mouse[i].h, w.relative_box.h);
            EXPECT_EQ(got.mouse[i].cursor, w.cursor);
            EXPECT_EQ(got.mouse[i].flags, w.mouse_flags);
            EXPECT_EQ(got.mouse[i].help_id, w.help_id);
        }
    }
    // GoogleTest evaluates the streamed message only on failure, that is when notes is not empty,
    // so front() is not called on an empty list.
    EXPECT_TRUE(records->notes.empty()) << records->notes.front();
}

// Orvane's code calls the services where the other maker's modules call the same ones:
// the seven lifecycle services, the key event and the variable lookup, and nothing else.
TEST_F(OrvaneGau, ServiceOffsetsAreTheRealModules) {
    const std::set<std::uint32_t> same = {L::service_element_list_query,
                                          L::service_element_list_install,
                                          L::service_element_list_initialize,
                                          L::service_element_list_update,
                                          L::service_element_list_generate,
                                          L::service_element_list_draw,
                                          L::service_element_list_kill,
                                          L::service_trigger_key_event,
                                          L::service_lookup_var};
    // The names come from the layout and the numbers are written out here, so a change to a layout
    // constant fails at this line, before the comparison with Orvane.gau can mislead.
    EXPECT_EQ(same,
              (std::set<std::uint32_t>{0x60, 0x64, 0x68, 0x6C, 0x70, 0x74, 0x7C, 0x90, 0xA0}));
    EXPECT_EQ(offset_set(*records), same);
    EXPECT_EQ(records->service_unfollowed, 0u);
    // Each is one the other maker's modules call.
    const fs::path dir = folder("ORVANE_REAL_MODULES", ORVANE_TEST_REAL_MODULES_DIR);
    // A plain return, not a skip: the checks on Orvane.gau above have already run and should count
    // as a result even without the other maker's files.
    if (dir.empty() || !fs::is_directory(dir)) return;
    std::set<std::uint32_t> real;
    for (const RealModule& m : real_modules()) {
        const auto file = slurp(dir / m.file);
        const RecordsRead r = read_module_records(file);
        ASSERT_TRUE(r.records) << r.error;
        // The offsets of both modules are put together, because one alone is not enough:
        // dsd_xml_sound3.gau has neither 0x90 nor 0xA0, and dsd_fsx_xml_sound.gau supplies them.
        for (const std::uint32_t o : offset_set(*r.records)) real.insert(o);
    }
    for (const std::uint32_t o : same) EXPECT_TRUE(real.contains(o)) << std::hex << o;
}

// --- The command ---------------------------------------------------------------------------

class RecordsCommand : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder. TearDown removes the folder after each test, so no file is left for the
        // next one.
        dir = fs::temp_directory_path() / ("orvane-records-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const char* name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the path is returned and the command reads it.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    struct Run {
        int status;
        std::string out, err;
    };
    // The command runs inside the test's own process with string streams for its output, so normal
    // output and errors can be checked apart, along with the status.
    static Run run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        const int status = orvane::host::run_cli(args, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(RecordsCommand, TextShowsEachFieldWithItsOffset) {
    // The fixture's known places appear here as absolute addresses: the gauge at 0x10002100, the
    // face at 0x10002200 and, in brackets after the face's next list, the needle at 0x10002260.
    // The lines are looked for as parts of the output, so text around them may change freely.
    const fs::path p = write("Fixture.gau", PeFixture().bytes());
    const Run r = run({"records", "--module", p.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line :
         {"Fixture.gau: PE32 image, base 0x10000000", "gauge 0 'Fixture' 0x10002100",
          "width@+44 100 mm, 2 elements, 3 mouse records",
          "0x10002200 static image@+0: bitmap@+4 0x100, position@+8 0,0, ofs@+16 0,0, "
          "owner@+32 this gauge, next@+40 0x100021E0 [0x10002260], flags@+48 0x83",
          "value: variable@+96 token 0x25C, callback 0x10001050",
          "table@+124 0x10002340, entries@+128 2 (10,20)=0 (30,40)=100",
          "child@+0: box@+4 10,10,20,20, cursor@+20 1, flags@+28 0x20000000, routine@+36 "
          "0x10001050 (code)",
          "  +0x60 element_list_query: 1 call\n", "  +0xA0 lookup_var: 1 call\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST_F(RecordsCommand, JsonHoldsTheSameRecords) {
    const fs::path p = write("Fixture.gau", PeFixture().bytes());
    const Run r = run({"records", "--json", "--module", p.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // doc is const, so nlohmann's operator[] inserts nothing, and it requires the key or index to
    // exist. The owner is a plain number here, 0x10002100, where the text output says "this
    // gauge".
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["gauges"][0]["name"], "Fixture");
    EXPECT_EQ(doc["gauges"][0]["elements"][1]["kind_name"], "needle");
    EXPECT_EQ(doc["gauges"][0]["elements"][1]["owner"], va(PeFixture::gauge));
    EXPECT_EQ(doc["services"][0]["offset"], 0x60);
    EXPECT_EQ(doc["services"][0]["name"], "element_list_query");
}

TEST_F(RecordsCommand, RefusalsAreOneLine) {
    const fs::path text = write("notes.gau", {'h', 'e', 'l', 'l', 'o'});
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The cases with the program's name and a line end pin the whole message; the others pin a
    // part. The last names a file that is no module either, yet the refusal is about the option,
    // so the arguments are checked before the file is read.
    const std::vector<Case> cases = {
        {{"records", "--module", text.string()},
         "orvane-panel: " + text.string() + ": not a Windows module: no MZ header\n"},
        {{"records"}, "orvane-panel: records needs --module FILE: the gauge module to read\n"},
        {{"records", "--module", (dir / "missing.gau").string()}, "cannot read"},
        {{"records", "--module", dir.string()}, "not a gauge module"},
        {{"records", "--module", text.string(), "--frames"}, "records takes --module FILE"},
    };
    for (const Case& c : cases) {
        const Run r = run(c.args);
        EXPECT_EQ(r.status, 2);
        // A refusal leaves normal output empty, so a program reading it is not given half a
        // result. The one line goes to the error stream, with status 2.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

} // namespace
