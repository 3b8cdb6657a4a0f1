// Orvane module files: the records reader (records.h).
#include "host/modfile/records.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/modfile/layout.h"
#include "host/modfile/x86_decode.h"

namespace orvane::modfile {

namespace {

using namespace layout;

// Thrown from the reading helpers below and caught in read_module_records, which turns its line
// into the error. A refusal at any depth therefore drops the whole half-built result, and no
// caller in between has to test for failure.
struct Refusal {
    std::string line;
};

// Little-endian read with no bounds check: the caller must know that at + 3 lies inside b. Each
// byte is widened before its shift, because a plain uint8_t promotes to int and a high top byte
// shifted by 24 would reach the sign bit. Bytes 28 00 00 00 give 0x28, which is 40.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Reads the module's records through the image, each read checked.
class Reader {
  public:
    explicit Reader(const PeImage& pe) : pe_(pe) {}

    // The word at `va` + `offset`, or a refusal naming `what`.
    std::uint32_t word(std::uint32_t va, std::uint32_t offset, const std::string& what) const {
        const auto rva = rva_at(va, offset, what);
        // rva_at tests only against the image's size. An address in a gap between sections passes
        // there and is refused here, where the image returns nullopt.
        const auto w = pe_.word(rva);
        if (!w)
            throw Refusal{what + " at " + hex(std::uint64_t{va} + offset) +
                          " lies outside the image"};
        return *w;
    }

    // The same 32 bits read as two's complement, so 0xFFFFFFF6 comes back as -10.
    std::int32_t signed_word(std::uint32_t va, std::uint32_t offset,
                             const std::string& what) const {
        return static_cast<std::int32_t>(word(va, offset, what));
    }

    double float64(std::uint32_t va, std::uint32_t offset, const std::string& what) const {
        // rva_at makes sure of four bytes only; the image's own check covers all eight of the
        // double.
        const auto v = pe_.float64(rva_at(va, offset, what));
        if (!v) throw Refusal{what + " lies outside the image"};
        return *v;
    }

    float float32(std::uint32_t va, std::uint32_t offset, const std::string& what) const {
        const auto v = pe_.float32(rva_at(va, offset, what));
        if (!v) throw Refusal{what + " lies outside the image"};
        return *v;
    }

    // A pointer field: 0, or an address inside the image that the loader relocates.
    std::uint32_t pointer(std::uint32_t va, std::uint32_t offset, const std::string& what) const {
        // The RVA of the field itself, not of what it points to: relocations list the places that
        // hold addresses.
        const std::uint32_t rva = rva_at(va, offset, what);
        const std::uint32_t w = word(va, offset, what);
        // Null is accepted before the relocation test, since a null field holds no address and has
        // no relocation entry to find.
        if (w == 0) return 0;
        // With no relocations at all there is nothing to test against, so an image without them is
        // held only to the range check below.
        if (!pe_.relocations.empty() && !pe_.relocated(rva))
            throw Refusal{what + " at " + hex(pe_.va_of(rva)) + " holds " + hex(w) +
                          ", which the loader does not relocate: no address"};
        if (!pe_.rva_of(w)) throw Refusal{what + " " + hex(w) + " points outside the image"};
        return w;
    }

    // The same tests as pointer(), but as a question: it takes an RVA and a word already read, and
    // returns false where pointer() would refuse. Null counts as no pointer here.
    bool is_pointer(std::uint32_t rva, std::uint32_t value) const {
        if (value == 0 || !pe_.rva_of(value)) return false;
        return pe_.relocations.empty() || pe_.relocated(rva);
    }

    // Turns an address plus field offset into an RVA with room for a 32-bit word. The sum is made
    // in 64 bits so that a large offset cannot wrap. With an image size of 0x5000 and a record at
    // RVA 0x4FF0, offset 0x0C ends exactly at 0x5000 and passes, while 0x10 is refused.
    std::uint32_t rva_at(std::uint32_t va, std::uint32_t offset, const std::string& what) const {
        const auto rva = pe_.rva_of(va);
        if (!rva || std::uint64_t{*rva} + offset + 4 > pe_.image_size)
            throw Refusal{what + " at " + hex(std::uint64_t{va} + offset) +
                          " lies outside the image"};
        return *rva + offset;
    }

    // False for addresses outside the image and for those in the headers or between sections,
    // where section_of gives no section.
    bool in_code(std::uint32_t va) const {
        const auto rva = pe_.rva_of(va);
        const Section* s = rva ? pe_.section_of(*rva) : nullptr;
        return s != nullptr && s->code;
    }

    const PeImage& pe() const { return pe_; }

  private:
    // Held by reference, so the image must outlive the reader.
    const PeImage& pe_;
};

// A name from the file as a message may hold it: printable ASCII, other bytes as \xNN, at
// most 64 characters.
std::string shown_name(std::string_view name) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // The cut is made on input bytes, before escaping, so 64 unprintable bytes still come out as
    // 256 characters. A byte 0x0A is written as \x0A.
    for (const char c : name.substr(0, 64)) {
        // Goes through unsigned char because a plain char may be signed; a byte above 0x7F would
        // then be negative and index the digits wrongly.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back(digits[b >> 4]);
            out.push_back(digits[b & 0xFu]);
        }
    }
    return name.size() > 64 ? out + "..." : out;
}

// Gives "gauge 0" while the name is unknown or empty, and "gauge 0 'ALT'" once it is read. The
// name passes through shown_name because it comes from the file.
std::string gauge_label(std::size_t index, const std::string& name) {
    return "gauge " + std::to_string(index) + (name.empty() ? "" : " '" + shown_name(name) + "'");
}

// Appends one channel to e, so callers set scale, min or max through e.channels.back() straight
// afterwards. e.address must already be set. The variable is embedded in the element's record: its
// token is read at var + MODULE_VAR_id from the element's own address, not through a pointer.
void read_channel(const Reader& r, Element& e, std::string_view axis, std::uint32_t var,
                  std::uint32_t callback, const std::string& what) {
    Channel c;
    c.axis = axis;
    c.offset = var;
    c.token = r.word(e.address, var + MODULE_VAR_id, what + "'s variable");
    c.callback = r.pointer(e.address, callback, what + "'s callback");
    e.channels.push_back(c);
}

// Runs after read_element_header, since it relies on e.kind and e.address. Kinds without a case
// keep empty channels and are not refused; read_records later collects raw words for text and
// unknown kinds.
void read_kind_fields(const Reader& r, Element& e, const std::string& what) {
    const std::uint32_t a = e.address;
    switch (e.kind) {
    case kind_needle: {
        read_channel(r, e, "value", ELEMENT_NEEDLE_source_var, ELEMENT_NEEDLE_update_cb, what);
        e.table = r.pointer(a, ELEMENT_NEEDLE_nonlinearity, what + "'s needle table");
        e.table_size = r.word(a, ELEMENT_NEEDLE_nonlinearity_table_size, what);
        // A needle without a table is accepted. Its table_size stays as the file gives it, with no
        // points read.
        if (e.table == 0) break;
        // Only the number of points read is capped. e.table_size keeps the file's own count, so it
        // can be larger than e.points.size().
        const std::uint32_t n = std::min<std::uint32_t>(e.table_size, max_table_points);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t at = i * NONLINEARITY_size;
            const std::string entry = what + "'s needle table entry " + std::to_string(i);
            // Each entry is two signed words at 0 and 4, then a double at NONLINEARITY_value. An
            // entry that runs outside the image refuses the module instead of cutting the table
            // short.
            e.points.push_back({r.signed_word(e.table, at, entry),
                                r.signed_word(e.table, at + 4, entry),
                                r.float64(e.table, at + NONLINEARITY_value, entry)});
        }
        break;
    }
    case kind_slider:
        read_channel(r, e, "x", ELEMENT_SLIDER_source_var_x, ELEMENT_SLIDER_update_x, what);
        // Belongs to the channel pushed just above; it must come before the next read_channel, or
        // it would land on the y channel.
        e.channels.back().scale = r.float64(a, ELEMENT_SLIDER_scale_x, what);
        read_channel(r, e, "y", ELEMENT_SLIDER_source_var_y, ELEMENT_SLIDER_update_y, what);
        e.channels.back().scale = r.float64(a, ELEMENT_SLIDER_scale_y, what);
        break;
    case kind_icon:
        read_channel(r, e, "value", ELEMENT_ICON_source_var, ELEMENT_ICON_update_cb, what);
        e.switch_type = r.word(a, ELEMENT_ICON_switch_type, what);
        e.switch_count = r.word(a, ELEMENT_ICON_switch_count, what);
        break;
    case kind_moving_image:
        read_channel(r, e, "x", ELEMENT_MOVING_IMAGE_source_var_x, ELEMENT_MOVING_IMAGE_update_x,
                     what);
        e.channels.back().min = r.float64(a, ELEMENT_MOVING_IMAGE_min_x, what);
        e.channels.back().max = r.float64(a, ELEMENT_MOVING_IMAGE_max_x, what);
        read_channel(r, e, "y", ELEMENT_MOVING_IMAGE_source_var_y, ELEMENT_MOVING_IMAGE_update_y,
                     what);
        e.channels.back().min = r.float64(a, ELEMENT_MOVING_IMAGE_min_y, what);
        e.channels.back().max = r.float64(a, ELEMENT_MOVING_IMAGE_max_y, what);
        break;
    case kind_sprite:
        read_channel(r, e, "x", ELEMENT_SPRITE_source_var_x, ELEMENT_SPRITE_update_x, what);
        e.channels.back().scale = r.float64(a, ELEMENT_SPRITE_scale_x, what);
        read_channel(r, e, "y", ELEMENT_SPRITE_source_var_y, ELEMENT_SPRITE_update_y, what);
        e.channels.back().scale = r.float64(a, ELEMENT_SPRITE_scale_y, what);
        read_channel(r, e, "rotation", ELEMENT_SPRITE_source_var_0, ELEMENT_SPRITE_update_0, what);
        e.channels.back().scale = r.float64(a, ELEMENT_SPRITE_scale_0, what);
        e.texture_scale_x = r.float32(a, ELEMENT_SPRITE_texture_scale_x, what);
        e.texture_scale_y = r.float32(a, ELEMENT_SPRITE_texture_scale_y, what);
        break;
    default:
        break;
    }
}

// Reads the fields shared by all kinds. The three pointer fields may be null; the owner is only
// read here and is compared with its gauge later, in read_records.
Element read_element_header(const Reader& r, std::uint32_t va, const std::string& what) {
    Element e;
    e.address = va;
    e.kind = r.word(va, ELEMENT_HEADER_element_type, what);
    e.bitmap_id = r.word(va, ELEMENT_HEADER_resource_id, what);
    e.x = r.signed_word(va, ELEMENT_HEADER_position, what);
    e.y = r.signed_word(va, ELEMENT_HEADER_position + 4, what);
    e.ofs_x = r.signed_word(va, ELEMENT_HEADER_ofs, what);
    e.ofs_y = r.signed_word(va, ELEMENT_HEADER_ofs + 4, what);
    e.owner = r.pointer(va, ELEMENT_HEADER_gauge_header, what + "'s owner");
    e.next_list = r.pointer(va, ELEMENT_HEADER_next_element, what + "'s next list");
    e.failure_list = r.pointer(va, ELEMENT_HEADER_failure_systems, what + "'s failure list");
    e.flags = r.word(va, ELEMENT_HEADER_image_flags, what);
    e.aux_flags = r.word(va, ELEMENT_HEADER_aux_image_flags, what);
    // The whole common header must lie in the image.
    r.word(va, ELEMENT_HEADER_size - 4, what);
    return e;
}

// The element tree of one gauge, depth first, each element read once; a next list that
// leads back to an element on its own path is a loop and refused.
void read_elements(const Reader& r, Gauge& g, std::uint32_t top, const std::string& label) {
    std::map<std::uint32_t, std::size_t> index_of; // element address -> index
    // Addresses of the elements now on the stack, that is, from the top element down to the one
    // being visited.
    std::set<std::uint32_t> on_path;
    // Recursion by hand: visit(va) reads the element, then its next list in order.
    struct Visit {
        // An index and not a pointer, because g.elements grows during the walk and may move its
        // elements.
        std::size_t index;
        std::vector<std::uint32_t> pending;
        // Position in pending of the next child to enter; when it equals the size, the element is
        // finished.
        std::size_t at = 0;
    };
    std::vector<Visit> stack;
    auto enter = [&](std::uint32_t va, std::optional<std::size_t> parent,
                     std::size_t depth) -> std::optional<std::size_t> {
        // Must come before the lookup below: an element on the path is also in index_of, so a loop
        // would otherwise pass as a harmless second listing.
        if (on_path.contains(va))
            throw Refusal{label + ": element " + hex(va) +
                          " lists itself through its next lists (a loop)"};
        // Already read through another list: the index is returned and nothing is pushed, so its
        // subtree is not walked again and counts toward no limit.
        if (const auto found = index_of.find(va); found != index_of.end()) return found->second;
        if (g.elements.size() >= max_elements)
            throw Refusal{label + ": more than " + std::to_string(max_elements) + " elements"};
        // The top element has depth 0, so the deepest one accepted has depth max_depth - 1.
        if (depth >= max_depth)
            throw Refusal{label + ": element tree deeper than " + std::to_string(max_depth)};
        const std::string what = label + ": element " + hex(va);
        Element e = read_element_header(r, va, what);
        e.depth = depth;
        e.parent = parent;
        read_kind_fields(r, e, what);
        std::vector<std::uint32_t> next;
        if (e.next_list != 0) {
            for (std::size_t i = 0;; ++i) {
                // The null must be among the first max_next entries, which leaves room for at most
                // max_next - 1 children.
                if (i >= max_next)
                    throw Refusal{what + ": its next list has no null within " +
                                  std::to_string(max_next) + " entries"};
                const std::uint32_t v = r.pointer(e.next_list, static_cast<std::uint32_t>(4 * i),
                                                  what + "'s next list entry " + std::to_string(i));
                if (v == 0) break;
                next.push_back(v);
            }
        }
        // Taken before the push, so it is the place the element is about to get. Children are
        // entered only later, which puts a parent ahead of the children first reached through it.
        const std::size_t index = g.elements.size();
        g.elements.push_back(std::move(e));
        index_of.emplace(va, index);
        on_path.insert(va);
        stack.push_back({index, std::move(next), 0});
        return index;
    };
    enter(top, std::nullopt, 0);
    while (!stack.empty()) {
        Visit& v = stack.back();
        if (v.at == v.pending.size()) {
            // Leaving the path but not index_of: a later list may still name this element without
            // that being a loop.
            on_path.erase(g.elements[v.index].address);
            stack.pop_back();
            continue;
        }
        const std::uint32_t child = v.pending[v.at++];
        // Copied out of v before enter() is called, since its push onto the stack may move the
        // entries and leave v dangling. The element is likewise reached by index afterwards, as
        // g.elements may have moved too.
        const std::size_t parent = v.index;
        const std::size_t depth = g.elements[parent].depth + 1;
        const auto index = enter(child, parent, depth);
        // Added for new and already known children alike, in list order. enter() either returns an
        // index or throws, so the optional has a value here.
        g.elements[parent].next.push_back(*index);
    }
}

// Walks an array of records placed end to end, closed by one whose kind is 0. Of that closing
// record only the kind is read, so the rest of it need not lie in the image.
void read_mouse(const Reader& r, Gauge& g, const std::string& label) {
    if (g.mouse_list == 0) return;
    for (std::size_t i = 0;; ++i) {
        if (i >= max_mouse_records)
            throw Refusal{label + ": its mouse list has no end within " +
                          std::to_string(max_mouse_records) + " records"};
        const std::uint64_t at = std::uint64_t{g.mouse_list} + i * MOUSERECT_size;
        // Checked before narrowing to 32 bits; a wrapped address would start reading records from
        // low in the address range.
        if (at > 0xFFFFFFFFu) throw Refusal{label + ": its mouse list runs past the image"};
        const auto va = static_cast<std::uint32_t>(at);
        const std::string what = label + ": mouse record " + std::to_string(i);
        MouseRecord m;
        m.address = va;
        m.kind = r.word(va, MOUSERECT_rect_type, what);
        if (m.kind == 0) return;
        m.x = r.signed_word(va, MOUSERECT_relative_box, what);
        m.y = r.signed_word(va, MOUSERECT_relative_box + 4, what);
        m.w = r.signed_word(va, MOUSERECT_relative_box + 8, what);
        m.h = r.signed_word(va, MOUSERECT_relative_box + 12, what);
        m.cursor = r.signed_word(va, MOUSERECT_cursor, what);
        m.help_id = r.word(va, MOUSERECT_help_id, what);
        m.flags = r.word(va, MOUSERECT_mouse_flags, what);
        m.event_id = r.word(va, MOUSERECT_event_id, what);
        m.routine = r.pointer(va, MOUSERECT_routine, what + "'s routine");
        // Read as a plain word, not through pointer(), so a value that is no address does not
        // refuse the module.
        m.data = r.word(va, MOUSERECT_data, what);
        m.routine_is_code = m.routine != 0 && r.in_code(m.routine);
        // A routine field that points outside executable sections is taken as text of up to 1024
        // bytes. If the string does not end in that span, text() gives nullopt and the record is
        // kept without refusal.
        if (m.routine != 0 && !m.routine_is_code) {
            if (const auto rva = r.pe().rva_of(m.routine)) m.tooltip = r.pe().text(*rva, 1024);
        }
        g.mouse.push_back(std::move(m));
    }
}

Gauge read_gauge(const Reader& r, std::uint32_t va, std::size_t index) {
    Gauge g;
    g.address = va;
    // The name is not read yet, so the first messages carry the number only; the label is rebuilt
    // once the name is known.
    std::string label = gauge_label(index, "");
    g.version = r.word(va, GAUGEHDR_gauge_header_version, label + "'s header");
    const std::uint32_t name = r.pointer(va, GAUGEHDR_gauge_name, label + "'s name");
    g.name_address = name;
    if (name != 0) {
        // pointer() has already checked that the name lies in the image, so rva_of has a value to
        // dereference. text() uses its default limit of 256 bytes, and a longer name is refused.
        const auto text = r.pe().text(*r.pe().rva_of(name));
        if (!text) throw Refusal{label + "'s name at " + hex(name) + " does not end in the image"};
        g.name = *text;
    }
    label = gauge_label(index, g.name);
    g.elements_list = r.pointer(va, GAUGEHDR_elements_list, label + "'s element list");
    // The routines are consecutive words starting at the query routine; each may be null.
    for (std::uint32_t i = 0; i < gauge_routine_count; ++i)
        g.routines[i] = r.pointer(va, GAUGEHDR_query_routine + 4 * i, label + "'s routine");
    g.width_mm = r.word(va, GAUGEHDR_size_x_mm, label + "'s header");
    g.mouse_list = r.pointer(va, GAUGEHDR_mouse_rect, label + "'s mouse list");
    g.callback = r.pointer(va, GAUGEHDR_gauge_callback, label + "'s callback");
    if (g.elements_list != 0) {
        // elements_list points to a list, not to an element. Its first word gives the top element,
        // and a null there leaves the gauge with no elements.
        const std::uint32_t top = r.pointer(g.elements_list, 0, label + "'s top element");
        if (top != 0) read_elements(r, g, top, label);
    }
    read_mouse(r, g, label);
    return g;
}

// The words of a record that the layout does not name: from the common header's end to the
// next object the reader knows of, at most max_record_words bytes, within its section.
void read_words(const Reader& r, Element& e, const std::set<std::uint32_t>& starts) {
    const auto rva = r.pe().rva_of(e.address);
    const Section* s = rva ? r.pe().section_of(*rva) : nullptr;
    if (s == nullptr) return;
    std::uint64_t end = std::uint64_t{s->rva} + s->size - *rva;
    // upper_bound finds a start strictly after this one; the element's own address is in the set
    // and would otherwise give an extent of 0.
    if (const auto next = starts.upper_bound(e.address); next != starts.end())
        end = std::min<std::uint64_t>(end, *next - e.address);
    end = std::min<std::uint64_t>(end, max_record_words);
    e.extent = static_cast<std::uint32_t>(end);
    // Offsets count from the record's start. An extent no larger than the common header yields no
    // words, and words that are zero are left out.
    for (std::uint32_t at = ELEMENT_HEADER_size; at + 4 <= e.extent; at += 4) {
        const auto w = r.pe().word(*rva + at);
        if (!w || *w == 0) continue;
        e.words.push_back({at, *w, r.is_pointer(*rva + at, *w)});
    }
}

std::vector<Bitmap> read_bitmaps(const PeImage& pe) {
    std::vector<Bitmap> out;
    for (const Resource& res : pe.resources) {
        if (res.type != resource_bitmap) continue;
        Bitmap b;
        b.id = res.id;
        b.language = res.language;
        b.file_offset = res.file_offset;
        b.size = res.size;
        const auto dib = pe.resource_bytes(res);
        auto u32 = [&](std::size_t at) { return le32(dib, at); };
        auto u16 = [&](std::size_t at) {
            return static_cast<std::uint16_t>(dib[at] | dib[at + 1] << 8);
        };
        // The size test comes first because u32(0) reads unchecked. This branch takes the headers
        // of 40 bytes or more, whose width and height are 32-bit; the next one takes the 12-byte
        // header with 16-bit fields. Data that fits neither is still listed, with its dimensions
        // left at their defaults.
        if (dib.size() >= 16 && u32(0) >= 40 && u32(0) <= dib.size()) {
            b.width = static_cast<std::int32_t>(u32(4));
            const auto h = static_cast<std::int32_t>(u32(8));
            // A negative height marks a bitmap stored top row first, so -32 becomes 32. INT32_MIN
            // has no positive counterpart and negating it would overflow, hence 0.
            b.height = h == INT32_MIN ? 0 : h < 0 ? -h : h;
            b.bits = u16(14);
        } else if (dib.size() >= 12 && u32(0) == 12) {
            b.width = u16(4);
            b.height = u16(6);
            b.bits = u16(10);
        }
        out.push_back(b);
    }
    // Stable, so bitmaps sharing an id, such as one per language, stay in the directory's order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Bitmap& a, const Bitmap& b) { return a.id < b.id; });
    return out;
}

// Looks for the fixed version block's signature at each multiple of 4 within the first 256 bytes,
// and returns the first match. A version resource without one is passed over for the next; nullopt
// means none had it.
std::optional<std::array<std::uint16_t, 4>> read_file_version(const PeImage& pe) {
    for (const Resource& res : pe.resources) {
        if (res.type != resource_version) continue;
        const auto v = pe.resource_bytes(res);
        auto u32 = [&](std::size_t at) { return le32(v, at); };
        // Sixteen bytes must remain, since the last word read is at + 12.
        for (std::size_t at = 0; at + 16 <= std::min<std::size_t>(v.size(), 256); at += 4) {
            if (u32(at) != 0xFEEF04BDu) continue;
            // Each word holds two parts, high half first: 0x0001000A and 0x00020003 give 1, 10, 2,
            // 3.
            const std::uint32_t ms = u32(at + 8);
            const std::uint32_t ls = u32(at + 12);
            return std::array<std::uint16_t, 4>{
                static_cast<std::uint16_t>(ms >> 16), static_cast<std::uint16_t>(ms & 0xFFFFu),
                static_cast<std::uint16_t>(ls >> 16), static_cast<std::uint16_t>(ls & 0xFFFFu)};
        }
    }
    return std::nullopt;
}

// Linkage is required and its absence refuses the module; ImportTable is optional and its absence
// only adds a note. Gauges are read in full before any raw words, because those are bounded by the
// objects the gauges brought in.
ModuleRecords read_records(const PeImage& pe) {
    const Reader r(pe);
    const Export* linkage = pe.find_export("Linkage");
    if (linkage == nullptr) throw Refusal{"no Linkage export: not a gauge module"};
    const Export* imports = pe.find_export("ImportTable");
    ModuleRecords m;
    m.image_base = pe.image_base;
    m.image_size = pe.image_size;
    m.sections = pe.sections;
    m.relocations = pe.relocations.size();
    m.linkage = pe.va_of(linkage->rva);
    const std::string lk = "the Linkage record";
    m.module_id = r.word(m.linkage, LINKAGE_ModuleID, lk);
    m.init = r.pointer(m.linkage, LINKAGE_ModuleInit, "the module's init routine");
    m.deinit = r.pointer(m.linkage, LINKAGE_ModuleDeinit, "the module's deinit routine");
    m.link_version = r.word(m.linkage, LINKAGE_ModuleVersion, lk);
    std::vector<std::uint32_t> headers;
    for (std::size_t i = 0;; ++i) {
        // The null has to be within the first max_gauges entries, so at most max_gauges - 1 gauges
        // are accepted.
        if (i >= max_gauges)
            throw Refusal{"the gauge table has no null within " + std::to_string(max_gauges) +
                          " entries"};
        const std::uint32_t h =
            r.pointer(m.linkage, LINKAGE_gauge_header_ptr + static_cast<std::uint32_t>(4 * i),
                      "gauge table entry " + std::to_string(i));
        if (h == 0) break;
        headers.push_back(h);
    }
    for (std::size_t i = 0; i < headers.size(); ++i)
        m.gauges.push_back(read_gauge(r, headers[i], i));

    // Where each known object starts, to bound the records shown word by word.
    std::set<std::uint32_t> starts{m.linkage};
    if (imports != nullptr) starts.insert(pe.va_of(imports->rva));
    for (const Gauge& g : m.gauges) {
        starts.insert({g.address, g.name_address, g.elements_list, g.mouse_list});
        for (const Element& e : g.elements) starts.insert({e.address, e.next_list, e.table});
    }
    // Null pointers were inserted above as 0, which is not where any object starts.
    starts.erase(0);
    for (std::size_t gi = 0; gi < m.gauges.size(); ++gi) {
        Gauge& g = m.gauges[gi];
        for (Element& e : g.elements) {
            // A wrong owner is only noted: the element was reached through this gauge's lists and
            // stays with it.
            if (e.owner != g.address)
                m.notes.push_back(gauge_label(gi, g.name) + ": element " + hex(e.address) +
                                  "'s owner is " + hex(e.owner) + ", not its gauge's header");
            if (e.kind == kind_text || kind_name(e.kind).empty()) read_words(r, e, starts);
            if (kind_name(e.kind).empty())
                m.notes.push_back(gauge_label(gi, g.name) + ": element " + hex(e.address) +
                                  " has kind " + std::to_string(e.kind) +
                                  ", which the host does not know");
        }
    }
    m.bitmaps = read_bitmaps(pe);
    m.file_version = read_file_version(pe);
    if (imports != nullptr) {
        m.import_table = pe.va_of(imports->rva);
        m.import_id = r.word(m.import_table, IMPORT_TABLE_PANELSentry, "the ImportTable record");
        // The scan gets the address of the pointer field inside the import table, not the value
        // held there, because code refers to that field by its absolute address.
        const ServiceScan scan = scan_service_calls(pe, m.import_table + import_entry_pointer);
        m.services = scan.services;
        m.service_loads = scan.loads;
        m.service_unfollowed = scan.unfollowed;
        m.service_other_uses = scan.other_uses;
    } else {
        m.notes.push_back("no ImportTable export: the module calls no host service");
    }
    return m;
}

} // namespace

// The empty result is the sign for an unknown kind: read_records tests it to add a note and to
// collect the raw words. A kind added to read_kind_fields needs a name here too, or it is still
// reported as unknown.
std::string_view kind_name(std::uint32_t kind) {
    switch (kind) {
    case kind_static_image:
        return "static image";
    case kind_needle:
        return "needle";
    case kind_text:
        return "text";
    case kind_slider:
        return "slider";
    case kind_icon:
        return "icon";
    case kind_moving_image:
        return "moving image";
    case kind_sprite:
        return "sprite";
    default:
        return "";
    }
}

// Starts from the relocation list, since an absolute address in relocatable code has an entry
// there; an image without relocations gives an empty scan. Each load of the pointer is then
// followed through registers to the calls made with it. References that are not such loads go to
// other_uses, and loads that lead to no recorded call go to unfollowed.
ServiceScan scan_service_calls(const PeImage& pe, std::uint32_t pointer_va) {
    ServiceScan out;
    std::map<std::uint32_t, std::uint32_t> calls;
    constexpr std::size_t max_walk = 48;
    for (const std::uint32_t site : pe.relocations) {
        const auto value = pe.word(site);
        // Keeps only the relocated words that hold exactly the address of the pointer field.
        if (!value || *value != pointer_va) continue;
        const Section* s = pe.section_of(site);
        if (s == nullptr || !s->code) {
            ++out.other_uses;
            continue;
        }
        const std::span<const std::uint8_t> code = pe.section_bytes(*s);
        const std::uint32_t off = site - s->rva;
        // The load: mov eax, [abs] (A1) or mov r32, [abs] (8B /r with a bare displacement).
        std::size_t start = 0;
        // The mask drops the three register bits of the second byte, so any target register
        // matches: 0x0D & 0xC7 is 0x05, a load into ecx. off is where the address begins, hence
        // the opcode two bytes before it. The address must also lie within the section's file
        // bytes.
        if (off >= 2 && off + 4 <= code.size() && code[off - 2] == 0x8B &&
            (code[off - 1] & 0xC7u) == 0x05)
            start = off - 2;
        else if (off >= 1 && off + 4 <= code.size() && code[off - 1] == 0xA1)
            start = off - 1;
        else {
            ++out.other_uses;
            continue;
        }
        // The byte match alone could be chance, so the decoder must agree that this is a load with
        // no base register.
        const auto load = x86::decode(code.subspan(start));
        if (!load || load->kind != x86::Kind::load || load->base != x86::none) {
            ++out.other_uses;
            continue;
        }
        ++out.loads;
        // One bit per register that now holds the table's address; a load into ecx, register 1,
        // sets 0x02.
        std::uint8_t holds_table = static_cast<std::uint8_t>(1u << load->reg);
        std::array<std::optional<std::uint32_t>, 8> service{}; // register -> offset it holds
        std::size_t at = start + load->length;
        bool found = false;
        auto record = [&](std::int32_t disp) {
            // A negative displacement lies before the table and names no service, so it is neither
            // counted nor marked as found.
            if (disp < 0) return;
            ++calls[static_cast<std::uint32_t>(disp)];
            found = true;
        };
        // Goes through the code in address order for at most max_walk instructions and follows no
        // branch. It also stops at the section's file end or at an instruction the decoder cannot
        // read.
        for (std::size_t n = 0; n < max_walk && at < code.size(); ++n) {
            const auto i = x86::decode(code.subspan(at));
            if (!i) break;
            at += i->length;
            auto holds = [&](x86::Reg reg) {
                return reg != x86::none && (holds_table >> reg & 1u) != 0;
            };
            // What the instruction produces is worked out before its written registers are
            // cleared, because source and target may be the same. With the table in eax, mov eax,
            // [eax+0x1C] gives 0x1C; eax then stops holding the table and holds that service, and
            // a later call eax counts for 0x1C.
            std::optional<std::uint32_t> new_service;
            bool new_table = false;
            switch (i->kind) {
            case x86::Kind::call_memory:
            case x86::Kind::jump_memory:
                if (!i->complex && holds(i->base)) record(i->disp);
                break;
            case x86::Kind::call_reg:
            case x86::Kind::jump_reg:
                // Only offsets that were 0 or more are ever stored, so the cast back to signed
                // keeps the value.
                if (service[i->reg]) record(static_cast<std::int32_t>(*service[i->reg]));
                break;
            case x86::Kind::load:
                if (!i->complex && holds(i->base) && i->disp >= 0)
                    new_service = static_cast<std::uint32_t>(i->disp);
                break;
            case x86::Kind::copy:
                // A register copy carries over whatever the source held, be it the table or a
                // service.
                new_table = holds(i->base);
                if (i->base != x86::none) new_service = service[i->base];
                break;
            default:
                break;
            }
            // Any overwritten register loses what it was known to hold, or a later call through it
            // would be counted for a stale service.
            for (unsigned reg = 0; reg < 8; ++reg) {
                if ((i->written >> reg & 1u) == 0) continue;
                holds_table = static_cast<std::uint8_t>(holds_table & ~(1u << reg));
                service[reg].reset();
            }
            // For a load from elsewhere new_service is empty, so the target simply stays unknown.
            if (i->kind == x86::Kind::load || i->kind == x86::Kind::copy) {
                service[i->reg] = new_service;
                if (new_table) holds_table = static_cast<std::uint8_t>(holds_table | 1u << i->reg);
            }
            const bool ends = i->kind == x86::Kind::ends || i->kind == x86::Kind::jump_memory ||
                              i->kind == x86::Kind::jump_reg;
            const bool live =
                holds_table != 0 || std::any_of(service.begin(), service.end(),
                                                [](const auto& v) { return v.has_value(); });
            // Past a jump or an end the following bytes need not run after this load, and with no
            // register tracked no further call could be recorded.
            if (ends || !live) break;
        }
        if (!found) ++out.unfollowed;
    }
    // The map is ordered by key, so services come out by ascending offset.
    for (const auto& [offset, count] : calls) out.services.push_back({offset, count});
    return out;
}

// Needs the same file bytes the bitmap was read from. The offset is tested first so that the
// subtraction cannot wrap, and no sum is formed that could overflow. With 1000 bytes, offset 900
// and size 200, only 100 remain and the result is empty.
std::span<const std::uint8_t> bitmap_dib(std::span<const std::uint8_t> file, const Bitmap& b) {
    if (b.file_offset > file.size() || b.size > file.size() - b.file_offset) return {};
    return file.subspan(b.file_offset, b.size);
}

// The result holds either records or one error line. Errors from read_pe are passed on as they
// are, and a Refusal becomes its line; other exceptions, such as a failed allocation, are not
// caught here.
RecordsRead read_module_records(std::span<const std::uint8_t> bytes) {
    PeRead pe = read_pe(bytes);
    if (!pe.image) return {std::nullopt, pe.error};
    try {
        return {read_records(*pe.image), {}};
    } catch (const Refusal& r) {
        return {std::nullopt, r.line};
    }
}

} // namespace orvane::modfile
