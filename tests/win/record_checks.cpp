// Orvane Windows checks: the records the host reads, as loaded: ImportTable, Linkage,
// the gauge table, each gauge header, element chain, needle table and mouse list.
#include "check.h"
#include "expected.h"
#include "fake_host.h"
#include "module_under_test.h"

#include <cstdio>
#include <cstring>

namespace {

enum : unsigned { MAX_MOUSE_RECORDS = 256 };

// Whether every byte of `record` is zero once the named fields are cleared in a copy.
template <typename RECORD, typename CLEAR> bool rest_is_zero(const RECORD& record, CLEAR clear) {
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

// The landed gauges by name, in table order, then the null entry that ends the table.
void check_gauge_table(const LOADED_MODULE& module) {
    for (unsigned slot = 0; slot < expected_gauge_count; ++slot) {
        const GAUGEHDR* gauge = gauge_at(module, slot);
        if (!check(gauge != nullptr, "gauge table entry %u is null", slot)) continue;
        const char* name = gauge->gauge_name;
        check(name != nullptr && std::strcmp(name, expected_gauges[slot].name) == 0,
              "gauge table entry %u is \"%s\", expected \"%s\"", slot, name ? name : "(null)",
              expected_gauges[slot].name);
    }
    check_ptr(gauge_at(module, expected_gauge_count), nullptr, "entry after the last gauge");
}

void check_gauge_header(const GAUGEHDR& gauge, const EXPECTED_GAUGE& expected) {
    check_u32(gauge.gauge_header_version, GAUGE_HEADER_VERSION, "header version");
    check_u32(gauge.size_x_mm, expected.width_mm, "header width");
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

// The failure list an element names against the expected entries and the end record.
void check_failures(const FAILURE_RECORD* list, const EXPECTED_ELEMENT& expected) {
    if (expected.failures == nullptr) {
        check_ptr(list, nullptr, "failure list of an element without one");
        return;
    }
    if (!check(list != nullptr, "gauge %u depth %u has no failure list", expected.gauge,
               expected.depth))
        return;
    for (unsigned i = 0; i < expected.failure_count; ++i) {
        check(list[i].key == expected.failures[i].key &&
                  list[i].action == expected.failures[i].action && list[i].reserved == 0,
              "gauge %u depth %u failure %u is (%u, %u, %u), expected (%u, %u, 0)", expected.gauge,
              expected.depth, i, list[i].key, list[i].action, list[i].reserved,
              expected.failures[i].key, expected.failures[i].action);
    }
    const FAILURE_RECORD& end = list[expected.failure_count];
    check(end.key == 0 && end.action == 0 && end.reserved == 0,
          "gauge %u depth %u failure list does not end after %u entries", expected.gauge,
          expected.depth, expected.failure_count);
}

// Every bitmap an element reaches: its own, a window or mask, an icon's images.
void check_element_bitmaps(const LOADED_MODULE& module, const ELEMENT_HEADER& element) {
    UINT32 count = 1;
    if (element.element_type == ELEMENT_TYPE_MOVING_IMAGE ||
        element.element_type == ELEMENT_TYPE_SPRITE)
        count = 2;
    if (element.element_type == ELEMENT_TYPE_ICON)
        count = reinterpret_cast<const ELEMENT_ICON&>(element).switch_count;
    for (UINT32 id = element.resource_id; id < element.resource_id + count; ++id) {
        check((id & 0xF) <= 9, "element reaches bitmap 0x%x, whose last digit is above 9", id);
        check(has_bitmap(module, id), "element reaches bitmap 0x%x, which is not in the library",
              id);
    }
}

void check_element(const LOADED_MODULE& module, const ELEMENT_HEADER& element,
                   const EXPECTED_ELEMENT& expected) {
    const GAUGEHDR* gauge = gauge_at(module, expected.gauge);
    char what[64];
    std::snprintf(what, sizeof what, "gauge %u depth %u", expected.gauge, expected.depth);
    check(element.element_type == expected.kind, "%s kind %u, expected %u", what,
          element.element_type, expected.kind);
    check(element.resource_id == expected.bitmap, "%s bitmap 0x%x, expected 0x%x", what,
          element.resource_id, expected.bitmap);
    check(same_point(element.position, expected.position),
          "%s position (%d, %d), expected (%d, %d)", what, element.position.x, element.position.y,
          expected.position.x, expected.position.y);
    check(same_point(element.ofs, expected.offset), "%s offset (%d, %d), expected (%d, %d)", what,
          element.ofs.x, element.ofs.y, expected.offset.x, expected.offset.y);
    check(element.gauge_header == gauge, "%s names another gauge header", what);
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
    check_failures(element.failure_systems, expected);
    check_element_bitmaps(module, element);
}

// Each next list holds exactly the element one depth further; the last has none.
void check_next_list(const ELEMENT_HEADER& element, const ELEMENT_HEADER* following, UINT32 depth) {
    ELEMENT_HEADER** next = element.next_element;
    if (following == nullptr) {
        check(next == nullptr || next[0] == nullptr, "last element (depth %u) has a next list",
              depth);
        return;
    }
    if (!check(next != nullptr, "depth %u has no next list", depth)) return;
    check(next[0] == following, "depth %u next list does not start with depth %u", depth,
          depth + 1);
    check(next[1] == nullptr, "depth %u next list holds more than one element", depth);
}

// Within a gauge every element with a failure list names the same list.
void check_shared_failures(const LOADED_MODULE& module, UINT32 slot, UINT32 length) {
    const FAILURE_RECORD* shared = nullptr;
    for (UINT32 depth = 0; depth < length; ++depth) {
        const ELEMENT_HEADER* e = element_at(module, slot, depth);
        if (e == nullptr || e->failure_systems == nullptr) continue;
        if (shared == nullptr) shared = e->failure_systems;
        check(e->failure_systems == shared, "gauge %u depth %u names a second failure list", slot,
              depth);
    }
}

void check_chain(const LOADED_MODULE& module, UINT32 slot) {
    const UINT32 length = expected_gauges[slot].chain_length;
    for (UINT32 depth = 0; depth < length; ++depth) {
        const ELEMENT_HEADER* e = element_at(module, slot, depth);
        if (!check(e != nullptr, "gauge %u chain ends before depth %u", slot, depth)) return;
        check_next_list(*e, depth + 1 < length ? element_at(module, slot, depth + 1) : nullptr,
                        depth);
    }
    unsigned rows = 0;
    for (unsigned i = 0; i < expected_element_count; ++i) {
        const EXPECTED_ELEMENT& row = expected_elements[i];
        if (row.gauge != slot) continue;
        ++rows;
        const ELEMENT_HEADER* e = element_at(module, slot, row.depth);
        if (e != nullptr) check_element(module, *e, row);
    }
    check(rows == length, "gauge %u: %u element rows for a chain of %u", slot, rows, length);
    check_shared_failures(module, slot, length);
}

void check_needle_table(const ELEMENT_NEEDLE& needle, const EXPECTED_NEEDLE& expected) {
    if (!check_u32(needle.nonlinearity_table_size, expected.table_size, "needle table size") ||
        !check(needle.nonlinearity != nullptr, "needle has no table"))
        return;
    for (UINT32 i = 0; i < expected.table_size; ++i) {
        const NONLINEARITY& got = needle.nonlinearity[i];
        const NONLINEARITY& want = expected.table[i];
        check(same_point(got.pt, want.pt) && got.value == want.value && got.degrees == 0.0,
              "gauge %u depth %u table entry %u is ((%d, %d), %g, %g), expected ((%d, %d), %g, 0)",
              expected.gauge, expected.depth, i, got.pt.x, got.pt.y, got.value, got.degrees,
              want.pt.x, want.pt.y, want.value);
    }
}

void check_needle(const ELEMENT_NEEDLE& needle, const EXPECTED_NEEDLE& expected) {
    check_u32(needle.source_var.id, expected.token, "needle variable token");
    check(needle.update_cb != nullptr, "gauge %u depth %u needle has no callback", expected.gauge,
          expected.depth);
    check_needle_table(needle, expected);
    check(rest_is_zero(needle,
                       [](ELEMENT_NEEDLE& n) {
                           std::memset(static_cast<void*>(&n.header), 0, sizeof n.header);
                           n.source_var.id = 0;
                           n.nonlinearity = nullptr;
                           n.nonlinearity_table_size = 0;
                           n.update_cb = nullptr;
                       }),
          "gauge %u depth %u needle: variable value, handle or angle field is not 0",
          expected.gauge, expected.depth);
}

// Every needle in the landed chains has a row, and every row names a needle.
void check_needles(const LOADED_MODULE& module) {
    unsigned needles = 0;
    for (unsigned i = 0; i < expected_element_count; ++i) {
        if (expected_elements[i].kind == ELEMENT_TYPE_NEEDLE) ++needles;
    }
    check(needles == expected_needle_count, "%u needle elements but %u needle rows", needles,
          expected_needle_count);
    for (unsigned i = 0; i < expected_needle_count; ++i) {
        const EXPECTED_NEEDLE& row = expected_needles[i];
        ELEMENT_HEADER* e = element_at(module, row.gauge, row.depth);
        if (!check(e != nullptr && e->element_type == ELEMENT_TYPE_NEEDLE,
                   "gauge %u depth %u is not a needle", row.gauge, row.depth))
            continue;
        check_needle(reinterpret_cast<const ELEMENT_NEEDLE&>(*e), row);
    }
}

bool same_box(PIXBOX a, PIXBOX b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

void check_mouse_record(const MOUSERECT& got, const EXPECTED_MOUSE& want, unsigned index) {
    const UINT32 slot = want.gauge;
    check(got.rect_type == want.kind, "gauge %u mouse %u kind %u, expected %u", slot, index,
          got.rect_type, want.kind);
    check(same_box(got.relative_box, want.box), "gauge %u mouse %u box (%d, %d, %d, %d)", slot,
          index, got.relative_box.x, got.relative_box.y, got.relative_box.w, got.relative_box.h);
    check(got.cursor == want.cursor, "gauge %u mouse %u cursor %d, expected %d", slot, index,
          got.cursor, want.cursor);
    check(got.help_id == want.help_id, "gauge %u mouse %u help 0x%x, expected 0x%x", slot, index,
          got.help_id, want.help_id);
    check(got.mouse_flags == want.mouse_flags, "gauge %u mouse %u flags 0x%x, expected 0x%x", slot,
          index, got.mouse_flags, want.mouse_flags);
    check(got.event_id == 0, "gauge %u mouse %u event id %u", slot, index, got.event_id);
    check((got.routine.function != nullptr) == want.has_routine, "gauge %u mouse %u routine", slot,
          index);
    check(got.data.value == 0, "gauge %u mouse %u data word 0x%x", slot, index, got.data.value);
}

void check_mouse_list(const LOADED_MODULE& module, UINT32 slot) {
    const MOUSERECT* list = gauge_at(module, slot)->mouse_rect;
    unsigned index = 0;
    for (unsigned i = 0; i < expected_mouse_count; ++i) {
        if (expected_mouse[i].gauge != slot) continue;
        check_mouse_record(list[index], expected_mouse[i], index);
        if (list[index].rect_type == MOUSE_RECT_EOL) return;
        ++index;
    }
    check(false, "gauge %u mouse list goes on past its %u expected records", slot, index);
}

// Loading sets no bright flag; the bitmap set matches the table's rule for ids.
void check_gauge(const LOADED_MODULE& module, UINT32 slot) {
    const GAUGEHDR* gauge = gauge_at(module, slot);
    if (gauge == nullptr) return;
    check_gauge_header(*gauge, expected_gauges[slot]);
    if (gauge->elements_list == nullptr || gauge->elements_list[0] == nullptr) return;
    check_chain(module, slot);
    if (gauge->mouse_rect != nullptr) check_mouse_list(module, slot);
}

} // namespace

GAUGEHDR* gauge_at(const LOADED_MODULE& module, UINT32 slot) {
    if (slot > GAUGE_SLOT_COUNT) return nullptr;
    return module.linkage->gauge_header_ptr[slot];
}

ELEMENT_HEADER* element_at(const LOADED_MODULE& module, UINT32 slot, UINT32 depth) {
    GAUGEHDR* gauge = gauge_at(module, slot);
    if (gauge == nullptr || gauge->elements_list == nullptr) return nullptr;
    ELEMENT_HEADER* element = gauge->elements_list[0];
    for (UINT32 step = 0; step < depth && element != nullptr; ++step) {
        element = element->next_element != nullptr ? element->next_element[0] : nullptr;
    }
    return element;
}

void check_records(const LOADED_MODULE& module) {
    check_group("records");
    check_import_table(module.import_table);
    check_linkage(module.linkage);
    check_gauge_table(module);
    for (UINT32 slot = 0; slot < expected_gauge_count; ++slot) check_gauge(module, slot);
    check_needles(module);
    module.import_table->PANELSentry.fnptr = &fake_panels;
}
