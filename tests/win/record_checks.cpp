// Orvane Windows checks: the records the host reads, as loaded: ImportTable, Linkage,
// the gauge table, and for each gauge in it its header, element chain (every kind's
// own fields), failure lists and mouse list with its tooltip.
#include "check.h"
#include "expected.h"
#include "fake_host.h"
#include "module_under_test.h"

#include <cstdio>
#include <cstring>

namespace {

// Whether every byte of `record` is zero once the named fields are cleared in a copy.
template <typename RECORD, typename CLEAR> bool rest_is_zero(const RECORD& record, CLEAR clear) {
    // Works on a copy, so the loaded record is not changed. The caller's lambda zeroes the fields
    // that have checks of their own; whatever is still non-zero, padding included, makes the
    // result false. A field added to a record therefore has to be cleared in its lambda, or be
    // zero as loaded.
    RECORD copy;
    std::memcpy(static_cast<void*>(&copy), &record, sizeof copy);
    clear(copy);
    unsigned char bytes[sizeof copy];
    std::memcpy(bytes, &copy, sizeof copy);
    for (unsigned char byte : bytes) {
        if (byte != 0) return false;
    }
    return true;
}

bool same_point(PIXPOINT a, PIXPOINT b) { return a.x == b.x && a.y == b.y; }

// Has to run before check_records stores fake_panels in entry 0, because it expects that pointer
// to be null as loaded. A second run of the group on the same loaded module would fail here.
void check_import_table(const IMPORT_TABLE* table) {
    check_u32(table->PANELSentry.fnID, PANELS_ENTRY_ID, "ImportTable entry 0 id");
    check_ptr(table->PANELSentry.fnptr, nullptr, "ImportTable entry 0 pointer before the host");
    check_u32(table->nullentry.fnID, 0, "ImportTable entry 1 id");
    check_ptr(table->nullentry.fnptr, nullptr, "ImportTable entry 1 pointer");
}

void check_linkage(const MODULE_LINKAGE* linkage) {
    check_u32(linkage->ModuleID, MODULE_ID, "ModuleID");
    check(linkage->ModuleInit != nullptr, "no ModuleInit");
    check(linkage->ModuleDeinit != nullptr, "no ModuleDeinit");
    check_u32(linkage->ModuleFlags, 0, "first reserved field");
    check_u32(linkage->ModulePriority, 0, "second reserved field");
    check_u32(linkage->ModuleVersion, LINK_VERSION, "ModuleVersion");
}

// The gauges by name, in table order, then the null entry that ends the table.
bool same_box(PIXBOX a, PIXBOX b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Compares representations, not values: 0.0 and -0.0 count as different, and a NaN equals a NaN
// with the same bits. A constant in the module must match its expected row to the last bit.
bool same_bits(FLOAT64 a, FLOAT64 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_bits(FLOAT32 a, FLOAT32 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The gauge table: each filled slot holds its gauge by name and width, in slot order,
// and the entry after the last slot closes the table. An empty slot fails.
void check_gauge_table(const LOADED_MODULE& module) {
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        const EXPECTED_GAUGE& want = expected_gauge(slot);
        // Tests the expected rows themselves: row i has to describe slot i, since other checks go
        // back from a row to the loaded gauge through its slot field.
        check_u32(want.slot, slot, "expected gauge's own slot");
        const GAUGEHDR* gauge = gauge_at(module, slot);
        if (gauge == nullptr) {
            check(false, "gauge table entry %u (%s) is empty", slot, want.name);
            continue;
        }
        const char* name = gauge->gauge_name;
        // The null test comes first because strcmp needs a real string; the message prints
        // "(null)" in its place.
        check(name != nullptr && std::strcmp(name, want.name) == 0,
              "gauge table entry %u is \"%s\", expected \"%s\"", slot, name ? name : "(null)",
              want.name);
        check(gauge->size_x_mm == want.width_mm, "%s: width %u mm, expected %u", want.name,
              gauge->size_x_mm, want.width_mm);
    }
    // gauge_at accepts an index equal to GAUGE_SLOT_COUNT for this read, so the closing null entry
    // can be seen.
    check_ptr(gauge_at(module, GAUGE_SLOT_COUNT), nullptr,
              "the gauge table entry after the last slot (the end)");
}

// Checks that the routines and lists are present, not what they do or hold. Name and width were
// compared in check_gauge_table, so they are only cleared here before the rest of the header is
// tested for zero.
void check_gauge_header(const GAUGEHDR& gauge, const EXPECTED_GAUGE& expected) {
    check_u32(gauge.gauge_header_version, GAUGE_HEADER_VERSION, "header version");
    // The list pointer is tested before its first entry is read; check_gauge repeats both tests
    // before it walks the chain.
    check(gauge.elements_list != nullptr && gauge.elements_list[0] != nullptr,
          "%s names no top element", expected.name);
    check(gauge.query_routine && gauge.install_routine && gauge.initialize_routine &&
              gauge.update_routine && gauge.generate_routine && gauge.draw_routine &&
              gauge.kill_routine,
          "%s lacks a lifecycle routine", expected.name);
    check(gauge.mouse_rect != nullptr, "%s has no mouse list", expected.name);
    check(gauge.gauge_callback != nullptr, "%s has no gauge callback", expected.name);
    check(rest_is_zero(gauge,
                       [](GAUGEHDR& g) {
                           g.gauge_header_version = 0;
                           g.gauge_name = nullptr;
                           g.elements_list = nullptr;
                           g.query_routine = nullptr;
                           g.install_routine = nullptr;
                           g.initialize_routine = nullptr;
                           g.update_routine = nullptr;
                           g.generate_routine = nullptr;
                           g.draw_routine = nullptr;
                           g.kill_routine = nullptr;
                           g.size_x_mm = 0;
                           g.mouse_rect = nullptr;
                           g.gauge_callback = nullptr;
                       }),
          "%s: a header field that should be 0 is not (height, adjustments, user data, "
          "texts, working fields)",
          expected.name);
}

// The failure list an element names: the gauge's entries, then the end record.
void check_failures(const FAILURE_RECORD* list, const EXPECTED_GAUGE& gauge,
                    const EXPECTED_ELEMENT& expected) {
    // An element that should have no failures must have a null pointer; a list holding just an end
    // record would fail here.
    if (!expected.failures) {
        check_ptr(list, nullptr, "failure list of an element without one");
        return;
    }
    if (!check(list != nullptr, "%s depth %u has no failure list", gauge.name, expected.depth))
        return;
    // The loop runs over the expected count and does not look for an end record on the way. An
    // early end shows up as a mismatch, since its zeros are compared with the expected key and
    // action.
    for (unsigned i = 0; i < gauge.failure_count; ++i) {
        check(list[i].key == gauge.failures[i].key && list[i].action == gauge.failures[i].action &&
                  list[i].reserved == 0,
              "%s depth %u failure %u is (%u, %u, %u), expected (%u, %u, 0)", gauge.name,
              expected.depth, i, list[i].key, list[i].action, list[i].reserved,
              gauge.failures[i].key, gauge.failures[i].action);
    }
    // The end record sits right after the last entry: with a failure_count of 2, entries 0 and 1
    // are compared above and list[2] must be all zero.
    const FAILURE_RECORD& end = list[gauge.failure_count];
    check(end.key == 0 && end.action == 0 && end.reserved == 0,
          "%s depth %u failure list does not end after %u entries", gauge.name, expected.depth,
          gauge.failure_count);
}

// Every bitmap an element reaches: its own, a window or mask, an icon's images.
void check_element_bitmaps(const LOADED_MODULE& module, const ELEMENT_HEADER& element) {
    // Bitmap ids of one element are consecutive from resource_id. A moving image or sprite takes
    // that id and the next one; an icon takes switch_count ids, so 3 images from 0x20 means 0x20,
    // 0x21 and 0x22. An icon with a count of 0 has no bitmap checked here.
    UINT32 count = 1;
    if (element.element_type == ELEMENT_TYPE_MOVING_IMAGE ||
        element.element_type == ELEMENT_TYPE_SPRITE)
        count = 2;
    // The count comes from the loaded icon, not from its expected row; check_icon compares the two
    // later. The cast relies on element_type, which check_element has already matched.
    if (element.element_type == ELEMENT_TYPE_ICON)
        count = reinterpret_cast<const ELEMENT_ICON&>(element).switch_count;
    for (UINT32 id = element.resource_id; id < element.resource_id + count; ++id) {
        // Ids have to read as decimal digits in their last hexadecimal place. A run of two that
        // starts at 0x19 fails on its second id, 0x1a, even if the library has that bitmap.
        check((id & 0xF) <= 9, "element reaches bitmap 0x%x, whose last digit is above 9", id);
        check(has_bitmap(module, id), "element reaches bitmap 0x%x, which is not in the library",
              id);
    }
}

// One variable with what goes with it (scale, range, callback) against its row.
void check_axis(const char* what, const char* axis, const MODULE_VAR& var, const FLOAT64* scale,
                const FLOAT64* min, const FLOAT64* max, bool callback, const EXPECTED_AXIS& want) {
    // Shared by the kinds that read variables. A null scale or min means the record has no such
    // field, and that comparison is left out. The two strings only label the messages.
    check(var.id == want.token, "%s %s variable token %u, expected %u", what, axis, var.id,
          want.token);
    if (scale != nullptr)
        check(same_bits(*scale, want.scale), "%s %s scale %.17g, expected %.17g", what, axis,
              *scale, want.scale);
    // max is read whenever min is given, so a caller passes both or neither.
    if (min != nullptr)
        check(same_bits(*min, want.min) && same_bits(*max, want.max),
              "%s %s range %.17g to %.17g, expected %.17g to %.17g", what, axis, *min, *max,
              want.min, want.max);
    // Compares only whether a callback is named; the routine itself is not called or identified
    // here.
    check(callback == want.callback, "%s %s callback %s, expected %s", what, axis,
          callback ? "named" : "none", want.callback ? "named" : "none");
}

void check_needle_table(const char* what, const ELEMENT_NEEDLE& needle,
                        const EXPECTED_ELEMENT& expected) {
    // Either failure returns before the loop. Once the sizes agree, the expected size is also the
    // needle's own, so the loop stays within the count the record states.
    if (!check(needle.nonlinearity_table_size == expected.table_size,
               "%s table size %u, expected %u", what, needle.nonlinearity_table_size,
               expected.table_size) ||
        !check(needle.nonlinearity != nullptr, "%s has no table", what))
        return;
    for (UINT32 i = 0; i < expected.table_size; ++i) {
        const NONLINEARITY& got = needle.nonlinearity[i];
        const NONLINEARITY& want = expected.table[i];
        // The degrees field must be exactly 0.0 as loaded, and -0.0 would fail because the bits
        // are compared. The point and value come from the expected table.
        check(same_point(got.pt, want.pt) && same_bits(got.value, want.value) &&
                  same_bits(got.degrees, 0.0),
              "%s table entry %u is ((%d, %d), %.17g, %g), expected ((%d, %d), %.17g, 0)", what, i,
              got.pt.x, got.pt.y, got.value, got.degrees, want.pt.x, want.pt.y, want.value);
    }
}

// A needle has one variable and neither scale nor range, hence the three null arguments. Its
// travel is described by the table, which check_needle_table compares entry by entry.
void check_needle(const char* what, const ELEMENT_NEEDLE& n, const EXPECTED_ELEMENT& want) {
    check_axis(what, "needle", n.source_var, nullptr, nullptr, nullptr, n.update_cb != nullptr,
               want.main);
    check_needle_table(what, n, want);
    check(rest_is_zero(n,
                       [](ELEMENT_NEEDLE& e) {
                           // The header is wiped as a whole because check_element tests it
                           // separately. Of source_var only id is cleared, so its other fields
                           // still have to be zero.
                           std::memset(static_cast<void*>(&e.header), 0, sizeof e.header);
                           e.source_var.id = 0;
                           e.nonlinearity = nullptr;
                           e.nonlinearity_table_size = 0;
                           e.update_cb = nullptr;
                       }),
          "%s: a variable's host fields or the angle field is not 0", what);
}

// Two independent axes, each with its own variable, scale and callback. One axis may lack a
// callback while the other has one, since each is compared with its own expected row.
void check_slider(const char* what, const ELEMENT_SLIDER& s, const EXPECTED_ELEMENT& want) {
    check_axis(what, "X", s.source_var_x, &s.scale_x, nullptr, nullptr, s.update_x != nullptr,
               want.x);
    check_axis(what, "Y", s.source_var_y, &s.scale_y, nullptr, nullptr, s.update_y != nullptr,
               want.y);
    check(rest_is_zero(s,
                       [](ELEMENT_SLIDER& e) {
                           std::memset(static_cast<void*>(&e.header), 0, sizeof e.header);
                           e.source_var_x.id = 0;
                           e.source_var_y.id = 0;
                           e.scale_x = 0.0;
                           e.scale_y = 0.0;
                           e.update_x = nullptr;
                           e.update_y = nullptr;
                       }),
          "%s: a variable's host fields are not 0", what);
}

void check_icon(const char* what, const ELEMENT_ICON& i, const EXPECTED_ELEMENT& want) {
    check_axis(what, "icon", i.source_var, nullptr, nullptr, nullptr, i.update_cb != nullptr,
               want.main);
    // These two fields belong to icons alone. switch_count also decided how many bitmaps
    // check_element_bitmaps looked up, so a wrong count can give failures in both places.
    check(i.switch_type == want.switch_type, "%s switch type %u, expected %u", what, i.switch_type,
          want.switch_type);
    check(i.switch_count == want.images, "%s has %u images, expected %u", what, i.switch_count,
          want.images);
    check(rest_is_zero(i,
                       [](ELEMENT_ICON& e) {
                           std::memset(static_cast<void*>(&e.header), 0, sizeof e.header);
                           e.source_var.id = 0;
                           e.switch_type = 0;
                           e.switch_count = 0;
                           e.update_cb = nullptr;
                       }),
          "%s: a variable's host fields are not 0", what);
}

// Unlike a slider, each axis here has a range instead of a scale, so the scale argument is null
// and min and max are passed together.
void check_moving_image(const char* what, const ELEMENT_MOVING_IMAGE& m,
                        const EXPECTED_ELEMENT& want) {
    check_axis(what, "X", m.source_var_x, nullptr, &m.min_x, &m.max_x, m.update_x != nullptr,
               want.x);
    check_axis(what, "Y", m.source_var_y, nullptr, &m.min_y, &m.max_y, m.update_y != nullptr,
               want.y);
    check(rest_is_zero(m,
                       [](ELEMENT_MOVING_IMAGE& e) {
                           std::memset(static_cast<void*>(&e.header), 0, sizeof e.header);
                           e.source_var_x.id = 0;
                           e.source_var_y.id = 0;
                           e.min_x = e.max_x = e.min_y = e.max_y = 0.0;
                           e.update_x = nullptr;
                           e.update_y = nullptr;
                       }),
          "%s: a variable's host fields are not 0", what);
}

// Adds a third axis, rotation, to the slider's two, and a pair of texture scales.
void check_sprite(const char* what, const ELEMENT_SPRITE& s, const EXPECTED_ELEMENT& want) {
    check_axis(what, "X", s.source_var_x, &s.scale_x, nullptr, nullptr, s.update_x != nullptr,
               want.x);
    check_axis(what, "Y", s.source_var_y, &s.scale_y, nullptr, nullptr, s.update_y != nullptr,
               want.y);
    check_axis(what, "rotation", s.source_var_0, &s.scale_0, nullptr, nullptr,
               s.update_0 != nullptr, want.rotation);
    // The texture scales are FLOAT32, so the FLOAT32 overload of same_bits compares them. Nine
    // significant digits are enough to tell any two such values apart in the message, as seventeen
    // are for the FLOAT64 fields.
    check(same_bits(s.texture_scale_x, want.texture_scale_x) &&
              same_bits(s.texture_scale_y, want.texture_scale_y),
          "%s texture scale %.9g by %.9g, expected %.9g by %.9g", what,
          static_cast<double>(s.texture_scale_x), static_cast<double>(s.texture_scale_y),
          static_cast<double>(want.texture_scale_x), static_cast<double>(want.texture_scale_y));
    check(rest_is_zero(s,
                       [](ELEMENT_SPRITE& e) {
                           std::memset(static_cast<void*>(&e.header), 0, sizeof e.header);
                           e.source_var_x.id = 0;
                           e.source_var_y.id = 0;
                           e.source_var_0.id = 0;
                           e.scale_x = e.scale_y = e.scale_0 = 0.0;
                           e.update_x = nullptr;
                           e.update_y = nullptr;
                           e.update_0 = nullptr;
                           e.texture_scale_x = e.texture_scale_y = 0.0f;
                       }),
          "%s: a variable's host fields are not 0", what);
}

// The fields of the element's own kind.
void check_kind_fields(const char* what, const ELEMENT_HEADER& e, const EXPECTED_ELEMENT& want) {
    // Each cast relies on the common header lying at the start of the kind's record and on
    // element_type having been matched by check_element. A new kind needs a case here and in
    // check_kind_words, which reports kinds it does not know.
    switch (e.element_type) {
    case ELEMENT_TYPE_NEEDLE:
        check_needle(what, reinterpret_cast<const ELEMENT_NEEDLE&>(e), want);
        break;
    case ELEMENT_TYPE_SLIDER:
        check_slider(what, reinterpret_cast<const ELEMENT_SLIDER&>(e), want);
        break;
    case ELEMENT_TYPE_ICON:
        check_icon(what, reinterpret_cast<const ELEMENT_ICON&>(e), want);
        break;
    case ELEMENT_TYPE_MOVING_IMAGE:
        check_moving_image(what, reinterpret_cast<const ELEMENT_MOVING_IMAGE&>(e), want);
        break;
    case ELEMENT_TYPE_SPRITE:
        check_sprite(what, reinterpret_cast<const ELEMENT_SPRITE&>(e), want);
        break;
    default: // a static image has no fields of its own
        break;
    }
}

void check_element(const LOADED_MODULE& module, const ELEMENT_HEADER& element,
                   const EXPECTED_GAUGE& gauge, const EXPECTED_ELEMENT& expected) {
    char what[96];
    // This label starts the messages for the element, for example a gauge's name followed by
    // "depth 3"; snprintf cuts a longer text to fit the buffer.
    std::snprintf(what, sizeof what, "%s depth %u", gauge.name, expected.depth);
    if (!check(element.element_type == expected.kind, "%s kind %u, expected %u", what,
               element.element_type, expected.kind))
        return; // the kind's fields would be read from the wrong record
    check(element.resource_id == expected.bitmap, "%s bitmap 0x%x, expected 0x%x", what,
          element.resource_id, expected.bitmap);
    check(same_point(element.position, expected.position),
          "%s position (%d, %d), expected (%d, %d)", what, element.position.x, element.position.y,
          expected.position.x, expected.position.y);
    check(same_point(element.ofs, expected.offset), "%s offset (%d, %d), expected (%d, %d)", what,
          element.ofs.x, element.ofs.y, expected.offset.x, expected.offset.y);
    // Compares addresses, so the element has to point at the very header in the gauge table, not
    // at an equal copy.
    check(element.gauge_header == gauge_at(module, gauge.slot), "%s names another gauge header",
          what);
    check(element.image_flags == IMAGE_FLAGS_AS_LOADED, "%s image flags 0x%x as loaded", what,
          element.image_flags);
    check(rest_is_zero(element,
                       [](ELEMENT_HEADER& e) {
                           e.element_type = 0;
                           e.resource_id = 0;
                           e.position = {0, 0};
                           e.ofs = {0, 0};
                           e.gauge_header = nullptr;
                           e.next_element = nullptr;
                           e.failure_systems = nullptr;
                           e.image_flags = 0;
                       }),
          "%s: second flags field or a working field is not 0", what);
    // The pointers and flags cleared above are not ignored: image_flags and gauge_header were
    // compared before, failure_systems is compared here, and next_element is left to
    // check_next_list.
    check_failures(element.failure_systems, gauge, expected);
    check_element_bitmaps(module, element);
    check_kind_fields(what, element, expected);
}

// Each next list holds exactly the element one depth further; the last has none.
void check_next_list(const ELEMENT_HEADER& element, const ELEMENT_HEADER* following,
                     const char* gauge, UINT32 depth) {
    // With three elements, depth 0 must list the element at depth 1 and then null, and so must
    // depth 1 with depth 2. Depth 2 may have a null list or one that starts with null. An extra
    // element after the expected last one is therefore reported here.
    ELEMENT_HEADER** next = element.next_element;
    if (following == nullptr) {
        check(next == nullptr || next[0] == nullptr, "%s: last element (depth %u) has a next list",
              gauge, depth);
        return;
    }
    if (!check(next != nullptr, "%s depth %u has no next list", gauge, depth)) return;
    check(next[0] == following, "%s depth %u next list does not start with depth %u", gauge, depth,
          depth + 1);
    // element_at follows only the first entry of each list, so a second entry would be an element
    // that the chain walk does not visit.
    check(next[1] == nullptr, "%s depth %u next list holds more than one element", gauge, depth);
}

// Within a gauge every element with a failure list names the same list.
void check_shared_failures(const LOADED_MODULE& module, const EXPECTED_GAUGE& gauge) {
    // The first list found becomes the reference for the rest of the gauge. check_failures
    // compares contents; this compares addresses, so two equal copies of a list fail. A gauge with
    // no failure lists passes.
    const FAILURE_RECORD* shared = nullptr;
    for (UINT32 depth = 0; depth < gauge.element_count; ++depth) {
        const ELEMENT_HEADER* e = element_at(module, gauge.slot, depth);
        if (e == nullptr || e->failure_systems == nullptr) continue;
        if (shared == nullptr) shared = e->failure_systems;
        check(e->failure_systems == shared, "%s depth %u names a second failure list", gauge.name,
              depth);
    }
}

// Walks the expected rows and the loaded chain side by side, and stops at the first missing
// element, since nothing deeper could be reached.
void check_chain(const LOADED_MODULE& module, const EXPECTED_GAUGE& gauge) {
    check(gauge.lit_count <= gauge.element_count, "%s: lit_count %u beyond a chain of %u",
          gauge.name, gauge.lit_count, gauge.element_count);
    for (UINT32 depth = 0; depth < gauge.element_count; ++depth) {
        const EXPECTED_ELEMENT& row = gauge.elements[depth];
        check_u32(row.depth, depth, "expected element's own depth");
        const ELEMENT_HEADER* e = element_at(module, gauge.slot, depth);
        if (!check(e != nullptr, "%s chain ends before depth %u", gauge.name, depth)) return;
        // A null here normally means that the last row has been reached. For an earlier row the
        // test below returns first, so check_next_list can take a null as the end of the chain.
        const ELEMENT_HEADER* following =
            depth + 1 < gauge.element_count ? element_at(module, gauge.slot, depth + 1) : nullptr;
        if (depth + 1 < gauge.element_count &&
            !check(following != nullptr, "%s chain ends after depth %u", gauge.name, depth))
            return;
        check_next_list(*e, following, gauge.name, depth);
        check_element(module, *e, gauge, row);
    }
    // Reached only when the chain has every expected element.
    check_shared_failures(module, gauge);
}

// Called for records whose expected row has a tooltip. The argument list has to be present even if
// the row expects no arguments.
void check_tooltip_arguments(const MOUSERECT& got, const EXPECTED_MOUSE& want, const char* what) {
    const MOUSE_ARG* arguments = got.data.arguments;
    if (!check(arguments != nullptr, "%s has no argument list", what)) return;
    // Runs over the expected count; the loaded count was compared by the caller, which carries on
    // after a mismatch.
    for (UINT32 i = 0; i < want.argument_count; ++i) {
        const MOUSE_ARG& a = arguments[i];
        const EXPECTED_TOOLTIP_ARG& w = want.arguments[i];
        check(a.source_var.id == w.token, "%s argument %u token %u, expected %u", what, i,
              a.source_var.id, w.token);
        check(same_bits(a.scale, w.scale), "%s argument %u scale %.17g, expected %.17g", what, i,
              a.scale, w.scale);
        check((a.callback != nullptr) == w.callback, "%s argument %u routine", what, i);
        // A table pointer is not among the cleared fields, so an argument that named a table would
        // fail here, as would any host field already filled in.
        check(rest_is_zero(a,
                           [](MOUSE_ARG& e) {
                               e.source_var.id = 0;
                               e.scale = 0.0;
                               e.callback = nullptr;
                           }),
              "%s argument %u: table or a variable's host fields are not 0", what, i);
    }
}

// Compares the fields common to all mouse records first, then treats the rest in one of two ways,
// depending on whether the expected row has a tooltip.
void check_mouse_record(const MOUSERECT& got, const EXPECTED_MOUSE& want, const char* gauge,
                        unsigned index) {
    char what[96];
    std::snprintf(what, sizeof what, "%s mouse %u", gauge, index);
    check(got.rect_type == want.kind, "%s kind %u, expected %u", what, got.rect_type, want.kind);
    check(same_box(got.relative_box, want.box),
          "%s box (%d, %d, %d, %d), expected (%d, %d, %d, %d)", what, got.relative_box.x,
          got.relative_box.y, got.relative_box.w, got.relative_box.h, want.box.x, want.box.y,
          want.box.w, want.box.h);
    check(got.cursor == want.cursor, "%s cursor %d, expected %d", what, got.cursor, want.cursor);
    check(got.help_id == want.help_id, "%s help 0x%x, expected 0x%x", what, got.help_id,
          want.help_id);
    check(got.mouse_flags == want.mouse_flags, "%s flags 0x%x, expected 0x%x", what,
          got.mouse_flags, want.mouse_flags);
    // In a tooltip record, routine holds the format text, event_id the number of arguments and
    // data the argument list. The return keeps the checks below, which read the same fields as a
    // function, an event and a plain word, from being applied to it.
    if (want.tooltip != nullptr) {
        const char* text = got.routine.tooltip;
        check(text != nullptr && std::strcmp(text, want.tooltip) == 0,
              "%s format \"%s\", expected \"%s\"", what, text ? text : "(null)", want.tooltip);
        check(got.event_id == want.argument_count, "%s argument count %u, expected %u", what,
              got.event_id, want.argument_count);
        check_tooltip_arguments(got, want, what);
        return;
    }
    check(got.event_id == 0, "%s event id %u, expected 0", what, got.event_id);
    check((got.routine.function != nullptr) == want.routine, "%s routine %s, expected %s", what,
          got.routine.function ? "named" : "none", want.routine ? "named" : "none");
    // Without a tooltip there is no argument list, so the word that would point to one must be 0.
    check(got.data.value == 0, "%s data word 0x%x", what, got.data.value);
}

void check_mouse_list(const LOADED_MODULE& module, const EXPECTED_GAUGE& gauge) {
    // check_gauge calls this only after it has seen both the gauge and its mouse_rect, so neither
    // is tested again.
    const MOUSERECT* list = gauge_at(module, gauge.slot)->mouse_rect;
    // The expected rows include the end record and count it in mouse_count, so each gauge needs at
    // least one row. A loaded list that is too long fails at this row, where the kind should be
    // MOUSE_RECT_EOL.
    check_u32(gauge.mouse[gauge.mouse_count - 1].kind, MOUSE_RECT_EOL,
              "expected mouse list's last record kind");
    for (unsigned index = 0; index < gauge.mouse_count; ++index) {
        check_mouse_record(list[index], gauge.mouse[index], gauge.name, index);
        // Stops at an early end so that no record beyond the list is read. If 4 records are
        // expected and the second is the end, index is 1, and the message says the list ends after
        // 2 records.
        if (list[index].rect_type == MOUSE_RECT_EOL && index + 1 < gauge.mouse_count) {
            check(false, "%s mouse list ends after %u records, expected %u", gauge.name, index + 1,
                  gauge.mouse_count);
            return;
        }
    }
}

// Loading sets no bright flag; every record against the gauge's rows.
void check_gauge(const LOADED_MODULE& module, UINT32 slot) {
    const GAUGEHDR* gauge = gauge_at(module, slot);
    if (gauge == nullptr) return; // reported by the gauge table
    const EXPECTED_GAUGE& want = expected_gauge(slot);
    check_gauge_header(*gauge, want);
    // check_gauge_header has already reported a missing top element. The return also leaves out
    // the mouse list of such a gauge.
    if (gauge->elements_list == nullptr || gauge->elements_list[0] == nullptr) return;
    check_chain(module, want);
    if (gauge->mouse_rect != nullptr) check_mouse_list(module, want);
}

// ---------------------------------------------------------------------------
// The words where the record layout puts them, read as bytes of the loaded module
// ---------------------------------------------------------------------------

struct LAYOUT_FIELD {
    const char* record; // the record's name
    const char* field;  // the field's name
    unsigned offset;    // bytes from the record's start
};
// The table is built by including the .def file with ORVANE_FIELD defined to turn each row into an
// initialiser. The # operator makes strings of the record and field names, and the evidence
// argument is dropped.
constexpr LAYOUT_FIELD layout_fields[] = {
#define ORVANE_FIELD(record, field, offset, evidence) {#record, #field, offset},
#include "frame/record_layout.def"
};

struct LAYOUT_RECORD {
    const char* record; // the record's name
    unsigned size;      // its size in bytes
};
// A second include of the same file, now collecting the ORVANE_RECORD rows, so offsets and sizes
// come from one source.
constexpr LAYOUT_RECORD layout_records[] = {
#define ORVANE_RECORD(record, size, evidence) {#record, size},
#include "frame/record_layout.def"
};

// Looks a field up by the exact spelling of both names. A miss is recorded as a failure and gives
// 0, so the run goes on; check_word then compares the record's first word, and may report a second
// failure for the same cause.
unsigned layout_offset(const char* record, const char* field) {
    for (const LAYOUT_FIELD& row : layout_fields) {
        if (std::strcmp(row.record, record) == 0 && std::strcmp(row.field, field) == 0)
            return row.offset;
    }
    check(false, "the record layout has no row for %s.%s", record, field);
    return 0;
}

// A record without a size row gives a failure and 0, which then also fails the size comparison in
// the caller.
unsigned layout_size(const char* record) {
    for (const LAYOUT_RECORD& row : layout_records) {
        if (std::strcmp(row.record, record) == 0) return row.size;
    }
    check(false, "the record layout has no size for %s", record);
    return 0;
}

// The 32-bit word at `offset` bytes into a record.
UINT32 word_at(const void* record, unsigned offset) {
    // Copying bytes avoids any demand on alignment and does not depend on the record's C++ type,
    // which is the point of these checks.
    UINT32 word = 0;
    std::memcpy(&word, static_cast<const unsigned char*>(record) + offset, sizeof word);
    return word;
}

// Keeps the low 32 bits of the address. In a 32-bit build that is the whole pointer, so it can be
// compared with a word read from a record.
UINT32 address_word(const void* pointer) {
    return static_cast<UINT32>(reinterpret_cast<uintptr_t>(pointer));
}

// A word of a loaded record at the offset the layout gives a field.
void check_word(const void* record, const char* name, const char* field, UINT32 want,
                const char* what) {
    // The offset comes from the layout table, while the expected word usually comes through the
    // C++ struct. If the compiler placed the field elsewhere, the two would name different bytes,
    // and the check fails unless those happen to hold the same word.
    const unsigned offset = layout_offset(name, field);
    const UINT32 got = word_at(record, offset);
    check(got == want, "%s: %s.%s at +%u holds 0x%x, expected 0x%x", what, name, field, offset, got,
          want);
}

// Each kind's record: its size, its first variable's token and its callback words.
void check_kind_words(const ELEMENT_HEADER& e, const char* what) {
    // The switch picks the names and values to compare; the field names set here suit the needle
    // and the icon. record stays null only for an unknown kind, which returns before it is used.
    const char* record = nullptr;
    const char* var = "source_var";
    const char* callback = "update_cb";
    UINT32 token = 0;
    const void* routine = nullptr;
    switch (e.element_type) {
    case ELEMENT_TYPE_STATIC_IMAGE:
        record = "ELEMENT_STATIC_IMAGE";
        break;
    case ELEMENT_TYPE_NEEDLE: {
        const auto& k = reinterpret_cast<const ELEMENT_NEEDLE&>(e);
        record = "ELEMENT_NEEDLE";
        token = k.source_var.id;
        routine = reinterpret_cast<const void*>(k.update_cb);
        break;
    }
    // A slider has two variables and two callbacks; one of each is compared, the X variable and
    // the Y routine. The moving image does the same, and the sprite takes its update_0 routine.
    case ELEMENT_TYPE_SLIDER: {
        const auto& k = reinterpret_cast<const ELEMENT_SLIDER&>(e);
        record = "ELEMENT_SLIDER";
        var = "source_var_x";
        callback = "update_y";
        token = k.source_var_x.id;
        routine = reinterpret_cast<const void*>(k.update_y);
        break;
    }
    case ELEMENT_TYPE_ICON: {
        const auto& k = reinterpret_cast<const ELEMENT_ICON&>(e);
        record = "ELEMENT_ICON";
        token = k.source_var.id;
        routine = reinterpret_cast<const void*>(k.update_cb);
        break;
    }
    case ELEMENT_TYPE_MOVING_IMAGE: {
        const auto& k = reinterpret_cast<const ELEMENT_MOVING_IMAGE&>(e);
        record = "ELEMENT_MOVING_IMAGE";
        var = "source_var_x";
        callback = "update_y";
        token = k.source_var_x.id;
        routine = reinterpret_cast<const void*>(k.update_y);
        break;
    }
    case ELEMENT_TYPE_SPRITE: {
        const auto& k = reinterpret_cast<const ELEMENT_SPRITE&>(e);
        record = "ELEMENT_SPRITE";
        var = "source_var_x";
        callback = "update_0";
        token = k.source_var_x.id;
        routine = reinterpret_cast<const void*>(k.update_0);
        break;
    }
    default:
        check(false, "%s: element kind %u", what, e.element_type);
        return;
    }
    // Compares element_record_size with the layout's size row, for the static image too.
    check(element_record_size(e.element_type) == layout_size(record),
          "%s: %s is %u bytes, %u in the layout", what, record, element_record_size(e.element_type),
          layout_size(record));
    // A static image has no variable or callback whose offset could be looked up.
    if (e.element_type == ELEMENT_TYPE_STATIC_IMAGE) return;
    // The word at the variable's own offset is expected to be its id, so this passes only if id is
    // the first word of MODULE_VAR.
    check_word(&e, record, var, token, what);
    check_word(&e, record, callback, address_word(routine), what);
}

// Every gauge's header, chain and mouse list read as words at the layout's offsets: the
// owner, next list and flags where modules built for the simulator keep them.
void check_layout_words(const LOADED_MODULE& module) {
    // These four sizes tie the compiled structs to the layout table before any of its offsets are
    // used.
    check_u32(layout_size("ELEMENT_HEADER"), sizeof(ELEMENT_HEADER), "element header size");
    check_u32(layout_size("GAUGEHDR"), sizeof(GAUGEHDR), "gauge header size");
    check_u32(layout_size("MODULE_VAR"), sizeof(MODULE_VAR), "variable record size");
    check_u32(layout_size("MOUSERECT"), sizeof(MOUSERECT), "mouse record size");
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        const GAUGEHDR* gauge = gauge_at(module, slot);
        if (gauge == nullptr) continue; // reported by the gauge table
        const EXPECTED_GAUGE& want = expected_gauge(slot);
        // Version and width are compared with expected values. The pointer fields below are
        // compared with what the struct itself reads, so they test where the field lies, not what
        // it points to.
        check_word(gauge, "GAUGEHDR", "gauge_header_version", GAUGE_HEADER_VERSION, want.name);
        check_word(gauge, "GAUGEHDR", "size_x_mm", want.width_mm, want.name);
        check_word(gauge, "GAUGEHDR", "mouse_rect", address_word(gauge->mouse_rect), want.name);
        check_word(gauge, "GAUGEHDR", "gauge_callback",
                   address_word(reinterpret_cast<const void*>(gauge->gauge_callback)), want.name);
        // Visits at most 17 elements, depths 0 to 16, so a chain that loops back on itself cannot
        // keep this running. Each step asks element_at again, which starts from the top element.
        for (UINT32 depth = 0; depth <= 16; ++depth) {
            const ELEMENT_HEADER* e = element_at(module, slot, depth);
            if (e == nullptr) break;
            char what[96];
            std::snprintf(what, sizeof what, "%s depth %u", want.name, depth);
            // The expected owner is the address of the header being walked, so this tests both the
            // offset and the link back to the gauge.
            check_word(e, "ELEMENT_HEADER", "gauge_header", address_word(gauge), what);
            check_word(e, "ELEMENT_HEADER", "next_element", address_word(e->next_element), what);
            check_word(e, "ELEMENT_HEADER", "image_flags", IMAGE_FLAGS_AS_LOADED, what);
            check_word(e, "ELEMENT_HEADER", "resource_id", e->resource_id, what);
            check_kind_words(*e, what);
        }
        // A null list skips the loop. Otherwise the walk goes on until the MOUSE_RECT_EOL record,
        // which is compared as well before the break.
        for (const MOUSERECT* r = gauge->mouse_rect; r != nullptr; ++r) {
            check_word(r, "MOUSERECT", "rect_type", r->rect_type, want.name);
            // Reads the word through the tooltip member for every record, even one that names a
            // function, as only the stored address is compared.
            check_word(r, "MOUSERECT", "routine", address_word(r->routine.tooltip), want.name);
            if (r->rect_type == MOUSE_RECT_EOL) break;
        }
    }
}

// The module's elements by kind, over every instrument, as many as the records give; the
// string kind (2) occurs in neither.
void check_kind_totals(const LOADED_MODULE& module) {
    // Both arrays are indexed by kind, and the largest index is ELEMENT_TYPE_SPRITE. Kinds beyond
    // that are not counted on either side.
    unsigned want[ELEMENT_TYPE_SPRITE + 1] = {}; // ORDER: ELEMENT_KIND
    unsigned got[COUNT_OF(want)] = {};
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        const EXPECTED_GAUGE& gauge = expected_gauge(slot);
        for (UINT32 i = 0; i < gauge.element_count; ++i)
            if (gauge.elements[i].kind < COUNT_OF(want)) ++want[gauge.elements[i].kind];
        // This walk does not stop at the expected element_count, so extra elements in a chain
        // raise the loaded total. The depth limit ends it if the chain loops.
        for (UINT32 depth = 0;; ++depth) {
            const ELEMENT_HEADER* e = element_at(module, slot, depth);
            if (e == nullptr || depth > 16) break;
            if (e->element_type < COUNT_OF(got)) ++got[e->element_type];
        }
    }
    check(want[ELEMENT_TYPE_STRING] == 0, "the records give %u string elements",
          want[ELEMENT_TYPE_STRING]);
    // Totals are compared per kind over all gauges, so a surplus in one gauge can cancel a
    // shortage in another; check_chain is what finds the exact place.
    for (unsigned kind = 0; kind < COUNT_OF(want); ++kind)
        check(got[kind] == want[kind], "%u elements of kind %u, expected %u", got[kind], kind,
              want[kind]);
}

} // namespace

GAUGEHDR* gauge_at(const LOADED_MODULE& module, UINT32 slot) {
    // The test is > and not >= because the entry at GAUGE_SLOT_COUNT is the null that ends the
    // table, and check_gauge_table reads it. Loops over gauges must still stop before that index.
    if (slot > GAUGE_SLOT_COUNT) return nullptr;
    return module.linkage->gauge_header_ptr[slot];
}

// Depth 0 is the top element, and each step takes the first entry of the current next list. For
// depth 2 that is two steps. A null list or entry on the way makes the result null, so callers use
// it to find the end of a chain.
ELEMENT_HEADER* element_at(const LOADED_MODULE& module, UINT32 slot, UINT32 depth) {
    GAUGEHDR* gauge = gauge_at(module, slot);
    if (gauge == nullptr || gauge->elements_list == nullptr) return nullptr;
    ELEMENT_HEADER* element = gauge->elements_list[0];
    for (UINT32 step = 0; step < depth && element != nullptr; ++step) {
        element = element->next_element != nullptr ? element->next_element[0] : nullptr;
    }
    return element;
}

// A failed check is recorded and the group goes on, so later steps test for null again where an
// earlier one may have reported it. The import table comes first because the last line changes it.
void check_records(const LOADED_MODULE& module) {
    check_group("records");
    check_import_table(module.import_table);
    check_linkage(module.linkage);
    check_gauge_table(module);
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) check_gauge(module, slot);
    check_kind_totals(module);
    check_layout_words(module);
    // Stored last, after every record has been compared as loaded. From here on the module finds
    // the recording host's table in its import entry, and the groups that follow run with it in
    // place.
    module.import_table->PANELSentry.fnptr = &fake_panels;
}
