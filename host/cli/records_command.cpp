// Orvane panel host: the records command (records_command.h).
#include "host/cli/records_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "host/cli/file_replace.h"
#include "host/core/json_doc.h"
#include "host/core/text.h"
#include "host/modfile/layout.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;
namespace lay = modfile::layout;
using modfile::Element;
using modfile::Gauge;
using modfile::ModuleRecords;
using modfile::MouseRecord;

// Sixteen digits, the prefix and the ending NUL take at most 19 characters, so the buffer of 24
// can't be outgrown. The parameter is 64 bits wide, so narrower ids, flags and addresses widen
// without loss; 255 gives "0xFF" and 0 gives "0x0".
std::string hex(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
    return buf;
}

// Marks where a printed field lies in its record, in decimal: offset 12 gives "@+12". The text
// listing puts it straight after a label; the JSON has no such offsets for the fixed fields.
std::string at(std::uint32_t offset) { return "@+" + std::to_string(offset); }

// For text only: the JSON writes the same addresses as plain numbers, where a missing one is 0.
std::string address(std::uint32_t va) { return va == 0 ? "none" : hex(va); }

// NaN and the infinities are spelled here because printf's own spelling varies, for example in the
// sign of a NaN. Other values keep ten significant digits, so 0.5 gives "0.5" and a third gives
// "0.3333333333".
std::string number(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string plural(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// An empty name from kind_name() counts as unknown, and the number is then kept in the text.
// element_json() uses this too, so its "kind_name" has a wording for unknown kinds as well.
std::string kind_text(std::uint32_t kind) {
    const std::string_view name = modfile::kind_name(kind);
    return name.empty() ? "kind " + std::to_string(kind) + " (unknown)" : std::string(name);
}

// A word as the characters it holds, where it holds two to four printable ones and then
// only NULs, as text held in a record does.
std::string as_chars(std::uint32_t w) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        // The lowest byte comes first, as the word lies in a little-endian file: 0x00434241 is
        // read as 41, 42, 43 and then 00, which ends the loop with "ABC". Where char is signed,
        // bytes from 0x80 up turn negative and fail the lower bound below; where it is unsigned,
        // they fail the upper one.
        const auto c = static_cast<char>(w >> (8 * i) & 0xFFu);
        if (c == 0) break;
        if (c < 0x20 || c > 0x7E) return {};
        s.push_back(c);
    }
    // A single character is dropped, since a small number such as 0x41 would otherwise be shown as
    // 'A'. The leading space belongs to the result, so a caller can append it without testing
    // whether it is empty.
    return s.size() < 2 ? std::string() : " '" + s + "'";
}

const char* mouse_kind(std::uint32_t kind) {
    switch (kind) {
    case 1:
        return "parent";
    case 2:
        return "child";
    case 3:
        return "end of parent";
    case 4:
        return "help or tooltip";
    default:
        return "unknown kind";
    }
}

// Appends one main line for the element, then indented lines for the parts it has. `g` must be the
// gauge that holds `e`: the owner is compared with its address, and the entries of e.next are
// indexes into its elements, used without a range check.
void element_text(std::string& out, const Gauge& g, const Element& e) {
    // Depth 0 is indented by 4 spaces and depth 2 by 8. The parentheses matter: braces would
    // select the constructor that takes a list of characters.
    const std::string indent(4 + 2 * e.depth, ' ');
    out += indent + hex(e.address) + " " + kind_text(e.kind) +
           at(lay::ELEMENT_HEADER_element_type) + ": bitmap" + at(lay::ELEMENT_HEADER_resource_id) +
           " " + hex(e.bitmap_id) + ", position" + at(lay::ELEMENT_HEADER_position) + " " +
           std::to_string(e.x) + "," + std::to_string(e.y) + ", ofs" + at(lay::ELEMENT_HEADER_ofs) +
           " " + std::to_string(e.ofs_x) + "," + std::to_string(e.ofs_y) + ", owner" +
           at(lay::ELEMENT_HEADER_gauge_header) + " " +
           (e.owner == g.address ? "this gauge" : address(e.owner)) + ", next" +
           at(lay::ELEMENT_HEADER_next_element) + " ";
    // next_list is the address of the list itself, while e.next holds what was found in it. A list
    // with an address but no entries therefore prints its address and "[]", which differs from
    // "none".
    if (e.next_list == 0) {
        out += "none";
    } else {
        out += hex(e.next_list) + " [";
        for (std::size_t i = 0; i < e.next.size(); ++i)
            out += (i ? ", " : "") + hex(g.elements[e.next[i]].address);
        out += "]";
    }
    out += ", flags" + at(lay::ELEMENT_HEADER_image_flags) + " " + hex(e.flags);
    // Zero auxiliary flags and a zero failure list are left out to keep the line short.
    // element_json() writes both even when they are 0.
    if (e.aux_flags != 0)
        out += ", aux flags" + at(lay::ELEMENT_HEADER_aux_image_flags) + " " + hex(e.aux_flags);
    if (e.failure_list != 0)
        out += ", failures" + at(lay::ELEMENT_HEADER_failure_systems) + " " + hex(e.failure_list);
    out += "\n";
    for (const modfile::Channel& c : e.channels) {
        out += indent + "  " + std::string(c.axis) + ": variable" + at(c.offset) + " token " +
               hex(c.token) + ", callback " + address(c.callback);
        // These test whether a value is present, not whether it differs from zero, so a minimum of
        // 0 is still printed.
        if (c.scale) out += ", scale " + number(*c.scale);
        if (c.min) out += ", min " + number(*c.min);
        if (c.max) out += ", max " + number(*c.max);
        out += "\n";
    }
    // The entry count is printed from its own field rather than counted from the points, so the
    // two can be compared. A point at 10,20 with value 1.5 prints as "(10,20)=1.5".
    if (e.kind == modfile::kind_needle) {
        out += indent + "  table" + at(lay::ELEMENT_NEEDLE_nonlinearity) + " " + address(e.table) +
               ", entries" + at(lay::ELEMENT_NEEDLE_nonlinearity_table_size) + " " +
               std::to_string(e.table_size);
        for (const modfile::TablePoint& p : e.points)
            out += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")=" + number(p.value);
        out += "\n";
    }
    if (e.kind == modfile::kind_icon)
        out += indent + "  switch type" + at(lay::ELEMENT_ICON_switch_type) + " " +
               std::to_string(e.switch_type) + ", images" + at(lay::ELEMENT_ICON_switch_count) +
               " " + std::to_string(e.switch_count) + "\n";
    // The x scale alone decides whether the line appears; a y scale that is absent is then printed
    // as 0.
    if (e.texture_scale_x)
        out += indent + "  texture scale" + at(lay::ELEMENT_SPRITE_texture_scale_x) + " " +
               number(*e.texture_scale_x) + ", " + number(e.texture_scale_y.value_or(0)) + "\n";
    // An extent of 0 means there is nothing past the common header to show. With an extent but no
    // words the line says "all 0", so the word list is taken to leave zero words out. A word
    // 0x00434241 at offset 40 that is no pointer prints as "+40 0x434241 'ABC'".
    if (e.extent != 0) {
        out += indent + "  words past the common header, to +" + std::to_string(e.extent) + ":";
        if (e.words.empty()) out += " all 0";
        for (const modfile::Word& w : e.words)
            out += " +" + std::to_string(w.offset) + " " + hex(w.value) +
                   (w.pointer ? " (address)" : as_chars(w.value));
        out += "\n";
    }
}

// Appends one line for a mouse record. Kind, box, cursor, flags and routine are printed even when
// 0; the fields after them appear only when they hold something.
void mouse_text(std::string& out, const MouseRecord& m) {
    out += "    " + hex(m.address) + " " + mouse_kind(m.kind) + at(lay::MOUSERECT_rect_type) +
           ": box" + at(lay::MOUSERECT_relative_box) + " " + std::to_string(m.x) + "," +
           std::to_string(m.y) + "," + std::to_string(m.w) + "," + std::to_string(m.h) +
           ", cursor" + at(lay::MOUSERECT_cursor) + " " + std::to_string(m.cursor) + ", flags" +
           at(lay::MOUSERECT_mouse_flags) + " " + hex(m.flags) + ", routine" +
           at(lay::MOUSERECT_routine) + " " + address(m.routine);
    // The code or data tag is skipped for a zero routine, which address() has already shown as
    // "none".
    if (m.routine != 0) out += m.routine_is_code ? " (code)" : " (data)";
    if (m.tooltip) out += " \"" + echoed(*m.tooltip) + "\"";
    if (m.help_id != 0) out += ", help id" + at(lay::MOUSERECT_help_id) + " " + hex(m.help_id);
    if (m.event_id != 0) out += ", event" + at(lay::MOUSERECT_event_id) + " " + hex(m.event_id);
    if (m.data != 0) out += ", data" + at(lay::MOUSERECT_data) + " " + hex(m.data);
    out += "\n";
}

// The order must match that of Gauge::routines, because both outputs pair the two by index. A
// routine added there needs a name here, or the index would run past the end. The names are also
// JSON keys, so changing one changes the output format.
constexpr std::array<const char*, 7> routine_names = {"query",    "install", "initialize", "update",
                                                      "generate", "draw",    "kill"};

// The JSON counterpart of element_text(), with the same need that `g` holds `e`. Addresses, flags
// and ids stay numbers, and the indexes in e.next are turned into element addresses, so a reader
// can match them with the "address" of other elements.
Json element_json(const Gauge& g, const Element& e) {
    Json next = Json::array();
    for (const std::size_t i : e.next) next.push_back(g.elements[i].address);
    Json j{{"address", e.address},
           {"depth", e.depth},
           {"kind", e.kind},
           {"kind_name", kind_text(e.kind)},
           {"bitmap", e.bitmap_id},
           {"position", {e.x, e.y}},
           {"ofs", {e.ofs_x, e.ofs_y}},
           {"owner", e.owner},
           {"next_list", e.next_list},
           {"next", next},
           {"failure_list", e.failure_list},
           {"flags", e.flags},
           {"aux_flags", e.aux_flags}};
    // From here on keys are added only where they apply, so a reader of the JSON must test for
    // "channels", "table", "switch_type", "images", "texture_scale", "extent" and "words" before
    // using them.
    if (!e.channels.empty()) {
        Json channels = Json::array();
        for (const modfile::Channel& c : e.channels) {
            Json cj{{"axis", c.axis},
                    {"offset", c.offset},
                    {"token", c.token},
                    {"callback", c.callback}};
            // An absent limit or scale has no key at all, which keeps it distinct from one that is
            // 0.
            if (c.scale) cj["scale"] = *c.scale;
            if (c.min) cj["min"] = *c.min;
            if (c.max) cj["max"] = *c.max;
            channels.push_back(cj);
        }
        j["channels"] = channels;
    }
    if (e.kind == modfile::kind_needle) {
        Json points = Json::array();
        // Each point becomes an array of three numbers: x, y and value.
        for (const modfile::TablePoint& p : e.points) points.push_back({p.x, p.y, p.value});
        j["table"] = {{"address", e.table}, {"entries", e.table_size}, {"points", points}};
    }
    if (e.kind == modfile::kind_icon) {
        j["switch_type"] = e.switch_type;
        j["images"] = e.switch_count;
    }
    if (e.texture_scale_x) j["texture_scale"] = {*e.texture_scale_x, e.texture_scale_y.value_or(0)};
    // An empty "words" array beside an "extent" says what the text calls "all 0". In these entries
    // "address" is a flag telling whether the word is a pointer, unlike the element's own
    // "address", which is a number.
    if (e.extent != 0) {
        Json words = Json::array();
        for (const modfile::Word& w : e.words)
            words.push_back({{"offset", w.offset}, {"value", w.value}, {"address", w.pointer}});
        j["extent"] = e.extent;
        j["words"] = words;
    }
    return j;
}

} // namespace

// Builds the whole listing from records already read, going from the image to its linkage, gauges,
// service calls and notes. `file_name` is only printed; no file is opened here.
std::string records_text(const ModuleRecords& m, std::string_view file_name) {
    std::string out = std::string(file_name) + ": PE32 image, base " + hex(m.image_base) + ", " +
                      hex(m.image_size) + " bytes, " +
                      plural(m.sections.size(), "section", "sections") + ", " +
                      plural(m.relocations, "relocation", "relocations") + "\n";
    out += "  sections:";
    // A section's rva is relative to the image, so the base is added to make it comparable with
    // the other addresses: base 0x10000000 and rva 0x1000 print as 0x10001000.
    for (const modfile::Section& s : m.sections)
        out += " " + echoed(s.name) + " " + hex(m.image_base + s.rva) + "+" + hex(s.size) +
               (s.code ? " code" : "") + ";";
    // Turns the ';' after the last section into the line's end.
    out.back() = '\n';
    if (m.sections.empty()) out += "\n";
    out += "  bitmaps:";
    if (m.bitmaps.empty()) out += " none";
    // The last bitmap is recognised by its address, to leave out its comma. The loop must
    // therefore go by reference: a copy would never compare equal to back().
    for (const modfile::Bitmap& b : m.bitmaps)
        out += " " + hex(b.id) + " " + std::to_string(b.width) + "x" + std::to_string(b.height) +
               " " + std::to_string(b.bits) + "-bit" + (&b == &m.bitmaps.back() ? "" : ",");
    out += "\n";
    if (m.file_version) {
        const auto& v = *m.file_version;
        out += "  file version: " + std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
               std::to_string(v[2]) + "." + std::to_string(v[3]) + "\n";
    }
    out += "linkage " + hex(m.linkage) + ": module id" + at(lay::LINKAGE_ModuleID) + " " +
           hex(m.module_id) + ", init" + at(lay::LINKAGE_ModuleInit) + " " + address(m.init) +
           ", deinit" + at(lay::LINKAGE_ModuleDeinit) + " " + address(m.deinit) + ", version" +
           at(lay::LINKAGE_ModuleVersion) + " " + hex(m.link_version) + ", gauge table" +
           at(lay::LINKAGE_gauge_header_ptr) + " " + plural(m.gauges.size(), "gauge", "gauges") +
           " to its null\n";
    // A module with no import table gets no line here, whereas records_json() still writes the
    // object, with address 0.
    if (m.import_table != 0)
        out += "import table " + hex(m.import_table) + ": id" + at(lay::IMPORT_TABLE_PANELSentry) +
               " " + hex(m.import_id) + ", service pointer" + at(lay::import_entry_pointer) + "\n";
    for (std::size_t i = 0; i < m.gauges.size(); ++i) {
        const Gauge& g = m.gauges[i];
        out += "gauge " + std::to_string(i) + " '" + echoed(g.name) + "' " + hex(g.address) +
               ": version" + at(lay::GAUGEHDR_gauge_header_version) + " " +
               std::to_string(g.version) + ", width" + at(lay::GAUGEHDR_size_x_mm) + " " +
               std::to_string(g.width_mm) + " mm, " +
               plural(g.elements.size(), "element", "elements") + ", " +
               plural(g.mouse.size(), "mouse record", "mouse records") + "\n";
        out += "  routines" + at(lay::GAUGEHDR_query_routine) + ":";
        // Only the first routine's offset is printed, on the line above. The std::string around
        // the space is needed, as two plain character pointers can't be added.
        for (std::size_t r = 0; r < g.routines.size(); ++r)
            out += std::string(" ") + routine_names[r] + " " + address(g.routines[r]) +
                   (r + 1 < g.routines.size() ? "," : "");
        out += "; callback" + at(lay::GAUGEHDR_gauge_callback) + " " + address(g.callback) + "\n";
        out += "  elements" + at(lay::GAUGEHDR_elements_list) + " " + address(g.elements_list) +
               (g.elements.empty() ? ": none\n" : ":\n");
        // Elements are printed in stored order, without sorting or recursion. The tree is visible
        // only through each element's depth, so it reads properly when children follow their
        // parent.
        for (const Element& e : g.elements) element_text(out, g, e);
        out += "  mouse list" + at(lay::GAUGEHDR_mouse_rect) + " " + address(g.mouse_list) +
               (g.mouse.empty()
                    ? "\n"
                    : ", records " + std::to_string(lay::MOUSERECT_size) + " bytes apart:\n");
        for (const MouseRecord& r : g.mouse) mouse_text(out, r);
    }
    // The count of loads is given even when it is 0; the two counts after it are mentioned only
    // when there is something to report.
    out += "services called through ImportTable" + at(lay::import_entry_pointer) + ": " +
           plural(m.service_loads, "load", "loads") + " of the service pointer in the code";
    if (m.service_unfollowed != 0)
        out += ", " + std::to_string(m.service_unfollowed) + " followed to no call";
    if (m.service_other_uses != 0)
        out += ", " + plural(m.service_other_uses, "other use", "other uses");
    out += "\n";
    for (const modfile::ServiceCalls& s : m.services) {
        // A null result means the offset has no known name; the calls are still listed, as
        // "(unnamed)". These offsets are in hex, as in "+0x1C", unlike the decimal ones made by
        // at().
        const lay::Service* known = lay::find_service(s.offset);
        out += "  +" + hex(s.offset) + " " + (known ? std::string(known->name) : "(unnamed)") +
               ": " + plural(s.calls, "call", "calls") + "\n";
    }
    for (const std::string& note : m.notes) out += "note: " + echoed(note) + "\n";
    return out;
}

// Builds the inner arrays first and then one document around them. It holds much the same facts as
// records_text(), but keeps zero values as numbers and adds each bitmap's byte size. A key added
// to one output usually needs its counterpart in the other.
std::string records_json(const ModuleRecords& m, std::string_view file_name) {
    Json sections = Json::array();
    for (const modfile::Section& s : m.sections)
        sections.push_back({{"name", s.name},
                            {"address", m.image_base + s.rva},
                            {"size", s.size},
                            {"code", s.code}});
    Json bitmaps = Json::array();
    for (const modfile::Bitmap& b : m.bitmaps)
        bitmaps.push_back({{"id", b.id},
                           {"width", b.width},
                           {"height", b.height},
                           {"bits", b.bits},
                           {"size", b.size}});
    Json gauges = Json::array();
    for (const Gauge& g : m.gauges) {
        Json elements = Json::array();
        for (const Element& e : g.elements) elements.push_back(element_json(g, e));
        Json mouse = Json::array();
        for (const MouseRecord& r : g.mouse) {
            Json mj{{"address", r.address},
                    {"kind", r.kind},
                    {"box", {r.x, r.y, r.w, r.h}},
                    {"cursor", r.cursor},
                    {"help_id", r.help_id},
                    {"flags", r.flags},
                    {"event_id", r.event_id},
                    {"routine", r.routine},
                    {"data", r.data},
                    {"routine_is_code", r.routine_is_code}};
            // The key is missing when the record has no tooltip, so an empty tooltip can still be
            // told from none.
            if (r.tooltip) mj["tooltip"] = shown_utf8(*r.tooltip);
            mouse.push_back(mj);
        }
        Json routines = Json::object();
        // Keyed by name rather than by position, with 0 for a routine the gauge lacks.
        for (std::size_t r = 0; r < g.routines.size(); ++r)
            routines[routine_names[r]] = g.routines[r];
        gauges.push_back({{"address", g.address},
                          {"version", g.version},
                          {"name", shown_utf8(g.name)},
                          {"width_mm", g.width_mm},
                          {"elements_list", g.elements_list},
                          {"routines", routines},
                          {"callback", g.callback},
                          {"mouse_list", g.mouse_list},
                          {"elements", elements},
                          {"mouse", mouse}});
    }
    Json services = Json::array();
    for (const modfile::ServiceCalls& s : m.services) {
        // Both arms below are wrapped in Json so that the conditional has a single type; a service
        // without a known name gets null, not the text's "(unnamed)".
        const lay::Service* known = lay::find_service(s.offset);
        services.push_back({{"offset", s.offset},
                            {"name", known ? Json(known->name) : Json(nullptr)},
                            {"calls", s.calls}});
    }
    Json notes = Json::array();
    for (const std::string& n : m.notes) notes.push_back(shown_utf8(n));
    Json doc{{"file", shown_utf8(std::string(file_name))},
             {"image_base", m.image_base},
             {"image_size", m.image_size},
             {"sections", sections},
             {"relocations", m.relocations},
             {"bitmaps", bitmaps},
             {"linkage",
              {{"address", m.linkage},
               {"module_id", m.module_id},
               {"init", m.init},
               {"deinit", m.deinit},
               {"version", m.link_version}}},
             {"import_table", {{"address", m.import_table}, {"id", m.import_id}}},
             {"gauges", gauges},
             {"services", services},
             {"service_loads", m.service_loads},
             {"service_unfollowed", m.service_unfollowed},
             {"service_other_uses", m.service_other_uses},
             {"notes", notes}};
    // Added last because it is optional: a module without version data has no such key, rather
    // than four zeros.
    if (m.file_version)
        doc["file_version"] = {(*m.file_version)[0], (*m.file_version)[1], (*m.file_version)[2],
                               (*m.file_version)[3]};
    return laid_out_text(doc);
}

// Checks the arguments, reads the module and returns the finished output as a string, leaving the
// printing to the caller. Wrong arguments throw UsageError before any file is touched; a module
// that can't be understood throws HostError.
std::string records_command(const std::vector<std::string>& args) {
    // Optional, so that an empty value still counts as given and a second --module is refused.
    std::optional<fs::path> module;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--module") {
            if (module) throw UsageError("--module is given twice; give it once");
            // Must come before the ++i below, which would otherwise step past the end. That step
            // also consumes the value, so it isn't examined as an option: in "--module --json" the
            // file is named "--json".
            if (i + 1 >= args.size()) throw UsageError("--module needs a value");
            module = args[++i];
        } else if (args[i] == "--json") {
            // Repeating --json changes nothing, so it isn't refused.
            json = true;
        } else {
            throw UsageError("records takes --module FILE and --json, not '" + echoed(args[i]) +
                             "'");
        }
    }
    if (!module) throw UsageError("records needs --module FILE: the gauge module to read");
    // `bytes` owns the memory and `data` is only a view of it, so `bytes` must stay in scope while
    // the view is in use. max_read_bytes is passed as the limit on what is read.
    const std::string bytes = read_file_bytes(*module, max_read_bytes, "gauge module");
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const modfile::RecordsRead read = modfile::read_module_records(data);
    // The output names the file without its folder, while the error below gives the whole path as
    // typed.
    const std::string name = module->filename().string();
    // This test must stay ahead of the dereferences in the return; when there are no records,
    // read.error carries the reason.
    if (!read.records) throw HostError(echoed(module->string()) + ": " + read.error);
    return json ? records_json(*read.records, name) : records_text(*read.records, name);
}

} // namespace orvane::host
