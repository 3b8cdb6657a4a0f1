// Orvane host tests: a module laid out as other makers' are: text elements (kind 2) whose
// callback writes into the host's buffer, read as their box, colour and text and drawn as
// their box; the service table written before the init routine runs, which may call it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/cli/json_form.h"
#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/drawing/render.h"

namespace {

using namespace orvane::host;

// A text record: the common header, then the text fields at their offsets.
struct alignas(8) TextRecord {
    unsigned char bytes[text_record::size + 8]{};
    ELEMENT_HEADER* header() { return reinterpret_cast<ELEMENT_HEADER*>(bytes); }
    template <typename T> void put(std::size_t at, T value) {
        std::memcpy(bytes + at, &value, sizeof value);
    }
};

int text_calls = 0;  // the text callback's calls
bool init_saw_table; // the init routine found the service table in ImportTable
IMPORT_TABLE imports = {{PANELS_ENTRY_ID, nullptr}, {0, nullptr}};

FLOAT64 FSAPI write_text(ELEMENT_HEADER* e) {
    char* buffer = record_field<char*>(e, text_record::string);
    std::snprintf(buffer, 64, "Cycle %d of many", ++text_calls);
    return 0.0;
}

void FSAPI init_routine() { init_saw_table = imports.PANELSentry.fnptr != nullptr; }

struct TextModule {
    GAUGEHDR gauge{};
    ELEMENT_STATIC_IMAGE face{};
    TextRecord text;
    TextRecord plain; // no size, no colour, no callback
    ELEMENT_HEADER* next_face[2]{};
    ELEMENT_HEADER* next_text[2]{};
    ELEMENT_HEADER* list[1]{};
    MODULE_LINKAGE linkage{};
    std::unique_ptr<Module> module;

    TextModule() {
        gauge.gauge_name = "Texts";
        gauge.elements_list = list;
        list[0] = &face.header;
        face.header.resource_id = 0x1000;
        face.header.gauge_header = &gauge;
        face.header.next_element = next_face;
        next_face[0] = text.header();
        text.header()->element_type = ELEMENT_TYPE_STRING;
        text.header()->resource_id = 0xffffffff;
        text.header()->position = {4, 6};
        text.header()->gauge_header = &gauge;
        text.header()->next_element = next_text;
        text.put<SINT32>(text_record::width, 40);
        text.put<SINT32>(text_record::height, 10);
        text.put<UINT32>(text_record::colour, 0x0000ff); // red, as 0x00BBGGRR
        text.put<UINT32>(text_record::max_length, 7);
        text.put<TEXT_UPDATE_CALLBACK>(text_record::callback, write_text);
        next_text[0] = plain.header();
        plain.header()->element_type = ELEMENT_TYPE_STRING;
        plain.header()->position = {20, 40};
        plain.header()->gauge_header = &gauge;
        linkage.ModuleInit = init_routine;
        linkage.gauge_header_ptr[0] = &gauge;
        Bitmap face_bitmap{100, 60, std::vector<std::uint32_t>(6000, 0x203060)};
        module =
            std::make_unique<Module>(&linkage, &imports, memory_bitmaps({{0x1000, face_bitmap}}));
    }
};

TEST(TextElements, ReadAsTheirBoxColourAndTextEachCycle) {
    TextModule m;
    EXPECT_EQ(m.module->gauges().size(), 1u);
    init_saw_table = false;
    text_calls = 0;
    EvalRequest request;
    request.gauge = "Texts";
    request.cycles = 3;
    const EvalReport report = run_eval(*m.module, request);
    EXPECT_TRUE(init_saw_table) << "the table is written before the init routine runs";
    const auto& elements = report.gauges.at(0).elements;
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(text_calls, 3) << "one callback a cycle";
    const Placement& t = elements[1];
    EXPECT_EQ(t.kind, ELEMENT_TYPE_STRING);
    EXPECT_EQ(t.box.x, 40);
    EXPECT_EQ(t.box.y, 10);
    EXPECT_EQ(t.colour, 0x0000ffu);
    EXPECT_EQ(t.text, "Cycle 3") << "the last cycle's text, to the record's longest";
    EXPECT_EQ(elements[2].text, "") << "a record without a callback shows no text";
    // The report carries them, and reads back with them.
    const std::string printed = report_text(report);
    EXPECT_NE(printed.find("\"box\":[40,10],\"colour\":\"0xff\",\"text\":\"Cycle 3\""),
              std::string::npos)
        << printed;
    const Placement back = report_from_text(printed).gauges.at(0).elements[1];
    EXPECT_EQ(back.box.x, 40);
    EXPECT_EQ(back.colour, 0x0000ffu);
    EXPECT_EQ(back.text, "Cycle 3");
}

std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    std::uint32_t argb = 0;
    std::memcpy(&argb,
                cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + x * 4, 4);
    return argb & 0xffffff;
}

TEST(TextElements, DrawnAsTheirOutlinedBox) {
    TextModule m;
    EvalRequest request;
    request.gauge = "Texts";
    const EvalReport report = run_eval(*m.module, request);
    Renderer renderer([&m](UINT32 id) { return m.module->bitmap(id); });
    cairo_surface_t* s = renderer.render_gauge(report.gauges.at(0), {});
    cairo_surface_flush(s);
    EXPECT_EQ(pixel(s, 4, 6), 0xff0000u) << "the box's corner, in its record's colour";
    EXPECT_EQ(pixel(s, 43, 15), 0xff0000u) << "its far corner: 40 x 10";
    EXPECT_EQ(pixel(s, 44, 16), 0x203060u) << "the face past it";
    // A record that names neither size nor colour: the default box, amber.
    const std::uint32_t amber = pixel(s, 20, 40);
    EXPECT_GT(amber >> 16 & 0xff, 0xe0u);
    EXPECT_EQ(pixel(s, 20 + 63, 40 + 11), amber) << "64 x 12";
    EXPECT_EQ(pixel(s, 20 + 64, 40 + 12), 0x203060u);
    cairo_surface_destroy(s);
}

} // namespace
