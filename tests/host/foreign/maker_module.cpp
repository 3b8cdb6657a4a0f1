// Orvane host tests: a gauge module of another maker, as they build them: not Orvane, its
// records initialised in its data, for the host to read without running it. One gauge,
// "Box", 100 panel units wide, whose face is a lopsided 50 x 25 bitmap (0x100, drawn at
// 100 x 50) with a second static image over it (0x101, 10 x 10 at 5, 5, its black
// see-through), and a needle, which a reader of faces leaves out.
#include "frame/host_interface.h"

#define EXPORTED __declspec(dllexport)

namespace {

extern GAUGEHDR maker_gauge;

NONLINEARITY maker_table[] = {{{25, 0}, 0.0, 0.0}, {{50, 12}, 100.0, 0.0}};

// A static image of bitmap `id` at x, y, owned by the gauge, flags as loaded.
constexpr ELEMENT_STATIC_IMAGE static_image(UINT32 id, SINT32 x, SINT32 y, ELEMENT_HEADER** next) {
    ELEMENT_STATIC_IMAGE image{};
    image.header.element_type = ELEMENT_TYPE_STATIC_IMAGE;
    image.header.resource_id = id;
    image.header.position = {x, y};
    image.header.gauge_header = &maker_gauge;
    image.header.next_element = next;
    image.header.image_flags = IMAGE_FLAGS_AS_LOADED;
    return image;
}

constexpr ELEMENT_NEEDLE needle() {
    ELEMENT_NEEDLE n{};
    n.header.element_type = ELEMENT_TYPE_NEEDLE;
    n.header.resource_id = 0x102;
    n.header.position = {25, 12};
    n.header.gauge_header = &maker_gauge;
    n.header.image_flags = IMAGE_FLAGS_AS_LOADED;
    n.source_var.id = 61;
    n.nonlinearity = maker_table;
    n.nonlinearity_table_size = 2;
    return n;
}

constexpr GAUGEHDR gauge(ELEMENT_HEADER** list) {
    GAUGEHDR g{};
    g.gauge_header_version = GAUGE_HEADER_VERSION;
    g.gauge_name = "Box";
    g.elements_list = list;
    g.size_x_mm = 100;
    return g;
}

ELEMENT_NEEDLE maker_needle = needle();
ELEMENT_HEADER* maker_over_next[] = {&maker_needle.header, nullptr};
ELEMENT_STATIC_IMAGE maker_mark = static_image(0x101, 5, 5, maker_over_next);
ELEMENT_HEADER* maker_face_next[] = {&maker_mark.header, nullptr};
ELEMENT_STATIC_IMAGE maker_face = static_image(0x100, 0, 0, maker_face_next);
ELEMENT_HEADER* maker_list[] = {&maker_face.header};
GAUGEHDR maker_gauge = gauge(maker_list);

void FSAPI maker_init() {}
void FSAPI maker_deinit() {}

} // namespace

extern "C" {
EXPORTED LINKAGE<1> Linkage = {MODULE_ID, maker_init,   maker_deinit,           0,
                               0,         LINK_VERSION, {&maker_gauge, nullptr}};
EXPORTED IMPORT_TABLE ImportTable = {{PANELS_ENTRY_ID, nullptr}, {0, nullptr}};
}
