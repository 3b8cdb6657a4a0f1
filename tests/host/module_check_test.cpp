// Orvane host tests: the check of a module's records against its image: each null or wild
// pointer the host would follow is refused with a message that names it.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "host/core/module.h"

namespace {

using namespace orvane::host;

// A whole small module inside one record, so that the record's bytes are its "image".
struct Image {
    // The only slot build fills is number 3 of this record's gauge table, which is why most
    // expected messages speak of gauge slot 3.
    MODULE_LINKAGE linkage{};
    GAUGEHDR gauge{};
    ELEMENT_HEADER* list[1]{};
    ELEMENT_NEEDLE needle{};
    // Two entries, of which build fills the first; the null left in the second closes the list.
    ELEMENT_HEADER* next[2]{};
    ELEMENT_STATIC_IMAGE cover{};
    NONLINEARITY table[2]{};
    FAILURE_RECORD failures[2]{};
    MOUSERECT mouse[4]{};
    MOUSE_ARG argument{};
    // Messages quote 'Sound' only for faults found after the name itself has passed; the cases
    // that break the linkage, the gauge header or the name expect at most a slot number.
    char name[8] = "Sound";
    char tip[16] = "Tip %1!d!";
    char unterminated[4] = {'a', 'b', 'c', 'd'}; // the image's last bytes
};

void build(Image& m) {
    m.linkage.gauge_header_ptr[0] = &m.gauge;
    m.gauge.gauge_name = m.name;
    m.gauge.elements_list = m.list;
    m.gauge.mouse_rect = m.mouse;
    m.list[0] = &m.needle.header;
    m.needle.header.element_type = ELEMENT_TYPE_NEEDLE;
    m.needle.header.gauge_header = &m.gauge;
    m.needle.header.next_element = m.next;
    m.needle.header.failure_systems = m.failures;
    m.needle.nonlinearity = m.table;
    m.needle.nonlinearity_table_size = 2;
    m.failures[0].key = FAIL_AIRSPEED;
    m.next[0] = &m.cover.header;
    m.mouse[0].rect_type = MOUSE_RECT_PARENT;
    m.mouse[1].rect_type = MOUSE_RECT_USER;
    m.mouse[1].routine.tooltip = m.tip;
    m.mouse[1].event_id = 1;
    m.mouse[1].data.arguments = &m.argument;
    m.mouse[2].rect_type = MOUSE_RECT_END_PARENT;
}

char elsewhere[64]; // memory outside every image of these cases

// Gives a non-null pointer of the wanted type whose address lies in no image. Only the address
// matters; the tests never read a T through it.
template <typename T> T* outside() { return reinterpret_cast<T*>(elsewhere); }

FLOAT64 FSAPI outside_callback(ELEMENT_NEEDLE*) { return 0.0; } // code outside the image

TEST(ModuleCheck, RefusesEachPointerTheHostCannotFollow) {
    struct Case {
        const char* label;                 // what is broken
        std::function<void(Image&)> wreck; // breaks one field
        std::string says;                  // the message, or "" for a sound module
    } cases[] = {
        {"sound", [](Image&) {}, ""},
        {"an empty gauge table", [](Image& m) { m.linkage.gauge_header_ptr[0] = nullptr; }, ""},
        {"unknown kind", [](Image& m) { m.cover.header.element_type = 9; },
         "gauge slot 0 ('Sound'): the element at depth 1 is of kind 9, which this host does not "
         "know"},
        {"null name", [](Image& m) { m.gauge.gauge_name = nullptr; },
         "gauge slot 0: its name is a null pointer"},
        {"name ending outside", [](Image& m) { m.gauge.gauge_name = m.unterminated; },
         "gauge slot 0: its name does not end inside the module"},
        {"wild gauge", [](Image& m) { m.linkage.gauge_header_ptr[0] = outside<GAUGEHDR>(); },
         "gauge slot 0: the gauge header points outside the module"},
        {"wild init routine",
         [](Image& m) {
             m.linkage.ModuleInit = reinterpret_cast<MODULE_ROUTINE>(&outside_callback);
         },
         "the module's Linkage: its init routine points outside the module"},
        {"no element list", [](Image& m) { m.gauge.elements_list = nullptr; },
         "gauge slot 0 ('Sound'): its element list is a null pointer"},
        {"no elements", [](Image& m) { m.list[0] = nullptr; },
         "gauge slot 0 ('Sound'): it has no elements"},
        {"wild next element", [](Image& m) { m.next[0] = outside<ELEMENT_HEADER>(); },
         "gauge slot 0 ('Sound'): an element points outside the module"},
        {"wild next list",
         [](Image& m) { m.needle.header.next_element = outside<ELEMENT_HEADER*>(); },
         "gauge slot 0 ('Sound'): an element's next list points outside the module"},
        {"wild needle table", [](Image& m) { m.needle.nonlinearity_table_size = 1000; },
         "gauge slot 0 ('Sound'): a needle's table points outside the module"},
        {"wild callback", [](Image& m) { m.needle.update_cb = outside_callback; },
         "gauge slot 0 ('Sound'): a needle's callback points outside the module"},
        {"wild failure list",
         [](Image& m) { m.needle.header.failure_systems = outside<FAILURE_RECORD>(); },
         "gauge slot 0 ('Sound'): an element's failure list points outside the module"},
        {"wild owning gauge", [](Image& m) { m.cover.header.gauge_header = outside<GAUGEHDR>(); },
         "gauge slot 0 ('Sound'): an element's gauge points outside the module"},
        {"wild mouse list", [](Image& m) { m.gauge.mouse_rect = outside<MOUSERECT>(); },
         "gauge slot 0 ('Sound'): its mouse list points outside the module"},
        {"tooltip ending outside", [](Image& m) { m.mouse[1].routine.tooltip = m.unterminated; },
         "gauge slot 0 ('Sound'): a tooltip text does not end inside the module"},
        {"wild tooltip arguments",
         [](Image& m) { m.mouse[1].data.arguments = outside<MOUSE_ARG>(); },
         "gauge slot 0 ('Sound'): a tooltip's argument list points outside the module"},
    };
    for (const Case& c : cases) {
        static Image m; // static, like a module's records, and outside `elsewhere`
        m = Image{};
        build(m);
        c.wreck(m);
        const auto begin = reinterpret_cast<std::uintptr_t>(&m);
        // The image ends with `unterminated`, before the record's closing padding.
        const auto end = reinterpret_cast<std::uintptr_t>(m.unterminated + sizeof m.unterminated);
        const ModuleImage image = {{begin, end}};
        std::string said;
        try {
            check_module_records(&m.linkage, image, "m.gau");
        } catch (const HostError& e) {
            said = e.what();
        }
        EXPECT_EQ(said, c.says.empty() ? "" : "refused module m.gau: " + c.says) << c.label;
    }
}

// A linkage whose gauge table is longer than Orvane's, in one record: its head, then
// `slots` entries.
struct LongTable {
    MODULE_LINKAGE head{};
    GAUGEHDR* more[300]{}; // the table goes on past the head's own entries
    GAUGEHDR gauge{};
    ELEMENT_HEADER* list[1]{};
    ELEMENT_STATIC_IMAGE face{};
    char name[8] = "Long";

    explicit LongTable(std::size_t slots) {
        gauge.gauge_name = name;
        gauge.elements_list = list;
        list[0] = &face.header;
        GAUGEHDR** table = head.gauge_header_ptr;
        for (std::size_t i = 0; i < slots; ++i) table[i] = &gauge;
    }
    ModuleImage image() const {
        const auto at = reinterpret_cast<std::uintptr_t>(this);
        return {{at, at + sizeof *this}};
    }
};

TEST(ModuleCheck, TheGaugeTableIsReadToItsFirstNullWithABound) {
    static_assert(offsetof(LongTable, more) ==
                  offsetof(MODULE_LINKAGE, gauge_header_ptr) + sizeof(GAUGEHDR*) * 19);
    // Past Orvane's 18 entries and its closing one, up to the module's own null.
    static LongTable thirty(30);
    EXPECT_NO_THROW(check_module_records(&thirty.head, thirty.image(), "long.gau"));
    const Module module(&thirty.head, nullptr, memory_bitmaps({}), {}, "long.gau");
    EXPECT_EQ(module.gauges().size(), 30u);
    EXPECT_EQ(module.slot(29), 29u);
    // The words after the null are not read: a wild one there refuses nothing.
    thirty.more[20] = reinterpret_cast<GAUGEHDR*>(0x10);
    EXPECT_NO_THROW(check_module_records(&thirty.head, thirty.image(), "long.gau"));
    // A table without a null within the bound is refused, not read on.
    static LongTable endless(300);
    try {
        check_module_records(&endless.head, endless.image(), "long.gau");
        ADD_FAILURE() << "an endless table was read";
    } catch (const HostError& e) {
        EXPECT_STREQ(e.what(), "refused module long.gau: the module's Linkage: its gauge table "
                               "has no end within 256 entries");
    }
}

TEST(ModuleCheck, WithoutAnImageOnlyNullPointersAreRefused) {
    static Image m;
    build(m);
    m.next[0] = outside<ELEMENT_HEADER>(); // not followed: no image to tell
    // The empty braces stand for an image without any address range, so the check cannot tell a
    // wild pointer from a good one and has to let this one pass.
    EXPECT_NO_THROW(check_module_records(&m.linkage, {}, "m.gau"));
    m.gauge.gauge_name = nullptr;
    // The wild next element is still in place, so the null name is the only change between the
    // call that passes and the one that throws.
    EXPECT_THROW(check_module_records(&m.linkage, {}, "m.gau"), HostError);
}

} // namespace
