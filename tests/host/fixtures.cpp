// Orvane host tests: the fixture gauges and bitmaps.
#include "tests/host/fixtures.h"

#include "frame/gauge_model.h"

namespace fixture {

namespace {

// These ids tie the element records to their pixels: build_elements stores them in the element
// headers, fixture_bitmaps keys the in-memory images by the same numbers, and FixtureModule hands
// both to one Module. WINDOW and MASK sit one above STRIP and TEXTURE and are named by no element
// record. ICON is the first of three ids in a row, up to ICON + 2.
enum : UINT32 {
    FACE = 0x2000,
    NEEDLE = 0x2001,
    SLIDER = 0x2010,
    STRIP = 0x2020,
    WINDOW = 0x2021,
    TEXTURE = 0x2030,
    MASK = 0x2031,
    ICON = 0x2040,
};

// The function pointer starts null and the callbacks below use it without a check, so it must be
// filled in before one of them runs. The zero entry ends the table.
IMPORT_TABLE imports = {{PANELS_ENTRY_ID, nullptr}, {0, nullptr}};

// Relies on the links OneElementGauge::init makes: the first listed element is the face and its
// first next element is the moving one. A gauge with no moving element would make this read
// through a null pointer.
void FSAPI lights_cb(GAUGEHDR* gauge, SINT32 service, UINT32) {
    if (service != PANEL_SERVICE_PRE_UPDATE) return;
    // All six gauges share this one record, so the value is looked up again at each pre-update
    // before it is tested.
    static MODULE_VAR lights = {VAR_PANEL_LIGHTS, nullptr, 0, {0.0}, {0.0}};
    imports.PANELSentry.fnptr->lookup_var(&lights);
    ELEMENT_HEADER* moving = gauge->elements_list[0]->next_element[0];
    // Any nonzero value counts as on. Both branches touch just the IMAGE_BRIGHT bit, so the
    // element's other flags survive.
    if (lights.var_value.n != 0.0)
        moving->image_flags |= IMAGE_BRIGHT;
    else
        moving->image_flags &= ~static_cast<UINT32>(IMAGE_BRIGHT);
}

// Ignores the element, so the result stays 3.0 whatever altitude the slider's Y variable holds.
FLOAT64 FSAPI slider_y_cb(ELEMENT_SLIDER*) { return slider_callback_value; }

UINT32 FSAPI knob_down(PIXPOINT*, UINT32) {
    imports.PANELSentry.fnptr->trigger_key_event(KEY_KOHLSMAN_DEC, 1);
    return 0;
}
UINT32 FSAPI knob_up(PIXPOINT*, UINT32) {
    imports.PANELSentry.fnptr->trigger_key_event(KEY_KOHLSMAN_INC, 1);
    return 0;
}

FLOAT64 FSAPI tooltip_cb(FLOAT64 number, UINT32 token, const char* format, MODULE_VAR* var,
                         GAUGEHDR* g) {
    // The old count is read before the record is replaced, so calls goes up by one each time.
    // Building another FixtureModule does not reset it, so a test should compare counts or clear
    // the record first. The pointers are kept as given, not what they point to.
    last_tooltip = {number, token, format, var, g, last_tooltip.calls + 1};
    return number;
}

// An element header as the module declares one; next lists are linked afterwards.
ELEMENT_HEADER header(ELEMENT_KIND kind, UINT32 bitmap, PIXPOINT pos, PIXPOINT ofs, GAUGEHDR* g) {
    return element_header(kind, bitmap, pos, ofs, g, nullptr, nullptr);
}

MODULE_VAR var(UINT32 token) { return module_var(token); }

// One fixture gauge: a face and one moving element over it.
struct OneElementGauge {
    // After init the header points into this same object (list, face, face_next), so a copy or a
    // move would leave pointers to the old one.
    GAUGEHDR gauge{};
    ELEMENT_STATIC_IMAGE face{};
    ELEMENT_HEADER* face_next[2] = {nullptr, nullptr};
    ELEMENT_HEADER* list[1] = {nullptr};

    void init(const char* name, ELEMENT_HEADER* moving, MOUSERECT* mouse = nullptr) {
        gauge.gauge_header_version = GAUGE_HEADER_VERSION;
        gauge.gauge_name = name;
        gauge.size_x_mm = face_w;
        gauge.gauge_callback = lights_cb;
        gauge.mouse_rect = mouse;
        // The whole header is replaced here, so the next list has to be linked after this line or
        // it would be lost.
        face.header = header(ELEMENT_TYPE_STATIC_IMAGE, FACE, {0, 0}, {0, 0}, &gauge);
        face.header.next_element = face_next;
        face_next[0] = moving;
        list[0] = &face.header;
        gauge.elements_list = list;
    }
};

OneElementGauge needle_gauge, slider_gauge, strip_gauge, sprite_gauge, icon_gauge, mouse_gauge;
ELEMENT_NEEDLE needle;
ELEMENT_SLIDER slider;
ELEMENT_MOVING_IMAGE strip;
ELEMENT_SPRITE sprite;
ELEMENT_ICON icon;
// Uses the face's own bitmap at (0, 0). The mouse gauge has no real moving part, but lights_cb
// still needs an element to flag.
ELEMENT_STATIC_IMAGE mouse_face_mark;
MOUSE_ARG tooltip_args[1];
// Must hold the whole list in build_mouse, end marker included: 11 entries at present, copied
// without a bounds check.
MOUSERECT mouse_list[12];

struct FixtureLinkage {
    orvane::host::LinkageHead head; // six fixture gauges, then nulls
} linkage;

// Assigns each header whole, so flags that lights_cb changed during an earlier test are
// overwritten.
void build_elements() {
    needle.header = header(ELEMENT_TYPE_NEEDLE, NEEDLE, needle_pivot, {10, 2}, &needle_gauge.gauge);
    needle.source_var = var(VAR_AIRSPEED);
    needle.nonlinearity = needle_table;
    // Must equal the length of needle_table.
    needle.nonlinearity_table_size = 4;
    slider.header =
        header(ELEMENT_TYPE_SLIDER, SLIDER, slider_position, {0, 0}, &slider_gauge.gauge);
    slider.source_var_x = var(VAR_AIRSPEED);
    slider.scale_x = 2.0;
    slider.source_var_y = var(VAR_ALTITUDE);
    slider.scale_y = -2.0;
    slider.update_y = slider_y_cb;
    strip.header =
        header(ELEMENT_TYPE_MOVING_IMAGE, STRIP, strip_window, {0, 0}, &strip_gauge.gauge);
    strip.source_var_y = var(VAR_ALTITUDE);
    strip.max_y = 100.0;
    sprite.header =
        header(ELEMENT_TYPE_SPRITE, TEXTURE, sprite_position, sprite_centre, &sprite_gauge.gauge);
    sprite.source_var_x = var(VAR_PITCH);
    sprite.scale_x = 1.0;
    sprite.source_var_y = var(VAR_BANK);
    sprite.scale_y = 1.0;
    sprite.source_var_0 = var(VAR_GYRO_HEADING);
    sprite.scale_0 = 1.0;
    // Set again on each build, so a scale changed through sprite_element lasts only until the next
    // FixtureModule is made.
    sprite.texture_scale_x = 1.0f;
    sprite.texture_scale_y = 1.0f;
    icon.header = header(ELEMENT_TYPE_ICON, ICON, icon_position, {0, 0}, &icon_gauge.gauge);
    icon.source_var = var(VAR_TURN_RATE);
    icon.switch_type = ICON_SWITCH_TYPE_STEP_TO_FLAG;
    // Must match the images stored under ICON, ICON + 1 and ICON + 2.
    icon.switch_count = 3;
    mouse_face_mark.header =
        header(ELEMENT_TYPE_STATIC_IMAGE, FACE, {0, 0}, {0, 0}, &mouse_gauge.gauge);
}

MOUSERECT rect(UINT32 kind, PIXBOX box, UINT32 help = 0) {
    MOUSERECT r{};
    r.rect_type = kind;
    r.relative_box = box;
    r.cursor = CURSOR_NONE;
    r.help_id = help;
    return r;
}

MOUSERECT child(PIXBOX box, MOUSE_FUNCTION f) {
    MOUSERECT r = rect(MOUSE_RECT_CHILD, box);
    r.mouse_flags = MOUSE_LEFTSINGLE;
    r.routine.function = f;
    return r;
}

// Outer (help 0x10); knob parent at (20, 60, 50, 30) with help record 0x20 and children
// (0, 0, 20, 30) down and (25, 0, 20, 30) up; top parent (0, 0, 120, 50) with a tooltip.
void build_mouse() {
    // With a scale of 1.0 the routine gets the variable's value unchanged. The array is static
    // because the copied mouse record keeps a pointer to it.
    tooltip_args[0] = {var(VAR_VOR1_OBS), 1.0, nullptr, 0, tooltip_cb};
    MOUSERECT tip = rect(MOUSE_RECT_USER, {0, 0, 0, 0});
    tip.event_id = 1;
    tip.routine.tooltip = "Course %1!03.0f! Degrees";
    tip.data.arguments = tooltip_args;
    // Order carries the nesting: each parent record needs its own end record, and the user record
    // right after a parent belongs to it. Child boxes are relative to the parent: knob_up's x of
    // 25 inside the parent at 20 starts at 45 on the face, and knob_down covers 20 to 39, which
    // leaves a gap of 5.
    const MOUSERECT list[] = {
        rect(MOUSE_RECT_PARENT, {0, 0, 0, 0}, 0x10),
        rect(MOUSE_RECT_PARENT, {20, 60, 50, 30}),
        rect(MOUSE_RECT_USER, {0, 0, 0, 0}, 0x20),
        child({0, 0, 20, 30}, knob_down),
        child({25, 0, 20, 30}, knob_up),
        rect(MOUSE_RECT_END_PARENT, {}),
        rect(MOUSE_RECT_PARENT, {0, 0, 120, 50}),
        tip,
        rect(MOUSE_RECT_END_PARENT, {}),
        rect(MOUSE_RECT_END_PARENT, {}),
        rect(MOUSE_RECT_EOL, {}),
    };
    std::copy(std::begin(list), std::end(list), mouse_list);
}

void build() {
    build_elements();
    build_mouse();
    needle_gauge.init("Needle Fixture", &needle.header);
    slider_gauge.init("Slider Fixture", &slider.header);
    strip_gauge.init("Strip Fixture", &strip.header);
    sprite_gauge.init("Sprite Fixture", &sprite.header);
    icon_gauge.init("Icon Fixture", &icon.header);
    mouse_gauge.init("Mouse Fixture", &mouse_face_mark.header, mouse_list);
    // The null after the last gauge ends the list, so a new gauge goes before it.
    linkage.head = {MODULE_ID,
                    nullptr,
                    nullptr,
                    0,
                    0,
                    LINK_VERSION,
                    {&needle_gauge.gauge, &slider_gauge.gauge, &strip_gauge.gauge,
                     &sprite_gauge.gauge, &icon_gauge.gauge, &mouse_gauge.gauge, nullptr}};
}

Bitmap needle_bitmap() {
    Bitmap b = solid(40, 5, needle_rgb);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            b.rgb[static_cast<std::size_t>(y * 40 + x)] = 0; // black tail: never shown
        b.rgb[static_cast<std::size_t>(y * 40 + 39)] = tip_rgb;
    }
    return b;
}

Bitmap strip_bitmap() {
    Bitmap b = solid(10, 50, 0);
    // Green is zero in the base colour, so the OR sets it exactly: row 10 gives 41, or 0xc82907.
    // The last row, 49, gives 197, which still fits in one byte, so no two rows share a colour.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 10; ++x)
            b.rgb[static_cast<std::size_t>(y * 10 + x)] =
                0xc80007u | static_cast<std::uint32_t>(4 * y + 1) << 8;
    }
    return b;
}

// Blackens columns from up to but not including to, in its own copy of the bitmap. The range must
// lie within the width, as nothing checks it.
Bitmap with_column_black(Bitmap b, int from, int to) {
    for (int y = 0; y < b.height; ++y) {
        for (int x = from; x < to; ++x) b.rgb[static_cast<std::size_t>(y * b.width + x)] = 0;
    }
    return b;
}

Bitmap texture_bitmap() {
    Bitmap b = solid(40, 20, 0x0000ff);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            b.rgb[static_cast<std::size_t>(y * 40 + x)] = x < 4 && y < 4 ? 0u : 0xff0000u;
    }
    return b;
}

// Pixels are stored row by row from the top, so the red corner is index 0. A left-right flip would
// move it to index 9, a top-bottom flip to index 50.
Bitmap slider_bitmap() {
    Bitmap b = solid(10, 6, 0x00ff00);
    b.rgb[0] = 0xff0000; // top-left corner red
    return b;
}

} // namespace

// Each point lies 30 px from the pivot at (60, 50). The uneven last step tells a lookup by segment
// from one straight line over the whole range: 30 falls midway between down and left.
const NONLINEARITY needle_table[4] = {
    {{60, 20}, 0.0, 0.0},  // straight up
    {{90, 50}, 10.0, 0.0}, // right
    {{60, 80}, 20.0, 0.0}, // down
    {{30, 50}, 40.0, 0.0}, // left, at half the rate
};

TooltipCall last_tooltip;

ELEMENT_SPRITE& sprite_element() { return sprite; }

Bitmap solid(int w, int h, std::uint32_t rgb) {
    return {w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), rgb)};
}

// The window and mask use 0x010101, the darkest grey that is not black, so only columns set to
// exactly 0 count as masked off.
std::map<UINT32, Bitmap> fixture_bitmaps() {
    return {
        {FACE, solid(face_w, face_h, face_rgb)},
        {NEEDLE, needle_bitmap()},
        {SLIDER, slider_bitmap()},
        {STRIP, strip_bitmap()},
        {WINDOW, with_column_black(solid(10, 10, 0x010101), 0, 1)},
        {TEXTURE, texture_bitmap()},
        {MASK, with_column_black(solid(60, 60, 0x010101), 40, 60)},
        {ICON, solid(4, 4, icon_rgb[0])},
        {ICON + 1, solid(4, 4, icon_rgb[1])},
        {ICON + 2, solid(4, 4, icon_rgb[2])},
    };
}

// The bitmaps are filled before the body runs and build comes before the Module, which is given
// both. The gauge records are static, so all FixtureModules share them.
FixtureModule::FixtureModule() : bitmaps(fixture_bitmaps()) {
    build();
    module = std::make_unique<orvane::host::Module>(&linkage.head, &imports,
                                                    orvane::host::memory_bitmaps(bitmaps));
}

// Cairo needs the flush before its pixels are read directly. The stride is in bytes, so it is
// applied before the cast, while x counts 32-bit pixels. Colours are premultiplied by alpha, so
// half-transparent red would read as about 0x800000.
std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    return row[x] & 0xffffffu;
}

// Takes the top byte of the pixel, 0 for clear and 255 for opaque, which has meaning only on a
// surface whose format stores alpha.
std::uint32_t alpha(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(s));
    return row[x] >> 24;
}

} // namespace fixture
