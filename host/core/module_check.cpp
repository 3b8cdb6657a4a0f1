// Orvane panel host: a module's records walked and refused at the first that cannot be read.
#include "host/core/module_check.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/core/module.h"
#include "host/core/mouse.h"
#include "host/core/report.h"
#include "host/core/text.h"

namespace orvane::host {

// Refuses a module's records before the host follows their pointers, and separately judges the
// first bytes of a module file. check_module_records starts a RecordCheck at the linkage, which
// steps through the gauge table and hands each gauge on to its name, routines, element tree and
// mouse list. Memory is tested with block or text before it is read, and both, like routine, rest
// on inside. The first failure throws a HostError that begins with where_, so where_ has to be set
// before the tests it describes. module_file_problem shares none of this state and returns its
// reason as text.
GAUGEHDR* gauge_slot(const LinkageHead* linkage, std::size_t slot) {
    GAUGEHDR* gauge = nullptr;
    // The address is worked out in bytes because slot may lie past the declared length of the
    // array: with 4-byte pointers, slot 3 is read 12 bytes after gauge_header_ptr.
    std::memcpy(&gauge,
                reinterpret_cast<const unsigned char*>(linkage) +
                    offsetof(LinkageHead, gauge_header_ptr) + slot * sizeof gauge,
                sizeof gauge);
    return gauge;
}

// The kinds are listed here so that element_record_size is asked only about these; the 0 for any
// other kind makes element() refuse the record.
std::size_t known_record_size(UINT32 kind) {
    switch (kind) {
    case ELEMENT_TYPE_STATIC_IMAGE:
    case ELEMENT_TYPE_NEEDLE:
    case ELEMENT_TYPE_SLIDER:
    case ELEMENT_TYPE_ICON:
    case ELEMENT_TYPE_MOVING_IMAGE:
    case ELEMENT_TYPE_SPRITE:
        return element_record_size(kind);
    case ELEMENT_TYPE_STRING:
        // element() reads the common header of a text record too, so the size is not allowed to
        // fall below that header.
        return std::max<std::size_t>(text_record::size, sizeof(ELEMENT_HEADER));
    default:
        return 0;
    }
}

namespace {

// The limits of a walk through a module's records, so that a loop in them ends.
constexpr std::size_t max_checked_elements = 256;
// Reaching this limit ends the walk of a failure list quietly; it is no ground for refusal.
constexpr std::size_t max_checked_failures = 64;
// A needle table of exactly 4096 entries passes and one of 4097 is refused.
constexpr std::size_t max_checked_table = 4096;
// The count includes the closing null, so the longest text that passes has 255 characters.
constexpr std::size_t max_checked_name = 256;

// Walks one module's records, refusing the first that cannot be read.
class RecordCheck {
  public:
    explicit RecordCheck(const ModuleImage& image) : image_(image) {}

    void linkage(const LinkageHead* l) {
        where_ = "the module's Linkage";
        // Only the part before the gauge table is tested at once, since the table's length is not
        // known until its null entry is found.
        block(l, offsetof(LinkageHead, gauge_header_ptr), "the record");
        routine(l->ModuleInit, "its init routine");
        routine(l->ModuleDeinit, "its deinit routine");
        for (std::size_t slot = 0;; ++slot) {
            // Set again on each turn because gauge() has replaced it with the name of the slot
            // before.
            where_ = "the module's Linkage";
            // Tested before the entry is read: slots 0 to 255 are looked at, so a table holds at
            // most 255 gauges and its null.
            if (slot >= max_gauge_slots)
                refuse("its gauge table has no end within " + std::to_string(max_gauge_slots) +
                       " entries");
            block(reinterpret_cast<const unsigned char*>(l) +
                      offsetof(LinkageHead, gauge_header_ptr) + slot * sizeof(GAUGEHDR*),
                  sizeof(GAUGEHDR*), "its gauge table");
            GAUGEHDR* g = gauge_slot(l, slot);
            if (g == nullptr) return;
            gauge(static_cast<UINT32>(slot), g);
        }
    }

  private:
    [[noreturn]] void refuse(const std::string& what) const {
        throw HostError(where_ + ": " + what);
    }

    // True when all `size` bytes from p lie in one range; a block that runs from one range into
    // the next does not pass.
    bool inside(const void* p, std::size_t size) const {
        if (image_.empty()) return true;
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        for (const ImageRange& r : image_) {
            // The size is compared with the bytes left, as at + size could wrap round. In a range
            // 0x1000 to 0x2000, a block at 0x1ff0 passes with 0x10 bytes and fails with 0x11.
            if (at >= r.begin && at <= r.end && size <= r.end - at) return true;
        }
        return false;
    }

    // Null is tested apart from inside(), which accepts every pointer when the image is empty.
    void block(const void* p, std::size_t size, const char* what) const {
        if (p == nullptr) refuse(std::string(what) + " is a null pointer");
        if (!inside(p, size)) refuse(std::string(what) + " points outside the module");
    }

    // A null routine passes, because the host skips absent ones; for the rest only the first
    // byte's address is tested, as the length of the code is unknown.
    template <typename F> void routine(F f, const char* what) const {
        if (f != nullptr && !inside(reinterpret_cast<const void*>(f), 1))
            refuse(std::string(what) + " points outside the module");
    }

    // A text that must end inside the image, within max_checked_name characters.
    void text(const char* s, const char* what) const {
        if (s == nullptr) refuse(std::string(what) + " is a null pointer");
        for (std::size_t i = 0; i < max_checked_name; ++i) {
            // Each character's address is tested before the character is read, so a text that runs
            // to the end of a range is refused without a read beyond it.
            if (!inside(s + i, 1)) refuse(std::string(what) + " does not end inside the module");
            if (s[i] == '\0') return;
        }
        refuse(std::string(what) + " is longer than " + std::to_string(max_checked_name) +
               " characters");
    }

    void gauge(UINT32 slot, const GAUGEHDR* g) {
        where_ = "gauge slot ";
        where_ += std::to_string(slot);
        block(g, sizeof *g, "the gauge header");
        text(g->gauge_name, "its name");
        // The name joins the message only after text() has shown that it can be read; until then
        // the slot number alone identifies the gauge.
        where_ += " ('" + echoed(g->gauge_name) + "')";
        routine(g->query_routine, "its query routine");
        routine(g->install_routine, "its install routine");
        routine(g->initialize_routine, "its initialize routine");
        routine(g->update_routine, "its update routine");
        routine(g->generate_routine, "its generate routine");
        routine(g->draw_routine, "its draw routine");
        routine(g->kill_routine, "its kill routine");
        routine(g->gauge_callback, "its gauge callback");
        // Only the first entry of the list is tested and followed; further elements are reached
        // through next_element.
        block(g->elements_list, sizeof(ELEMENT_HEADER*), "its element list");
        if (g->elements_list[0] == nullptr) refuse("it has no elements");
        // The element count is kept per gauge, so a large gauge does not use up the allowance of
        // the next.
        elements_ = 0;
        element(g->elements_list[0], 0);
        if (g->mouse_rect != nullptr) mouse_list(g->mouse_rect);
    }

    // One element, then the elements drawn over it, as the host walks them.
    void element(const ELEMENT_HEADER* e, UINT32 depth) {
        if (++elements_ > max_checked_elements) return; // the host reads no further either
        // The header comes first because the kind in it decides how many bytes the full record
        // must have.
        block(e, sizeof *e, "an element");
        const std::size_t size = known_record_size(e->element_type);
        if (size == 0)
            refuse("the element at depth " + std::to_string(depth) + " is of kind " +
                   std::to_string(e->element_type) + ", which this host does not know");
        block(e, size, "an element record");
        if (e->gauge_header != nullptr) {
            block(e->gauge_header, sizeof(GAUGEHDR), "an element's gauge");
            // An element's gauge may lack a name here, unlike a gauge in the table, whose null
            // name is refused.
            if (e->gauge_header->gauge_name != nullptr)
                text(e->gauge_header->gauge_name, "an element's gauge name");
        }
        if (e->failure_systems != nullptr) failures(e->failure_systems);
        kind_fields(e);
        if (e->next_element == nullptr) return;
        // The limit is on elements_, not on i: siblings and their descendants share one count of
        // 256, which also ends a chain that leads back to itself. What remains of the list is then
        // left unread.
        for (std::size_t i = 0; elements_ < max_checked_elements; ++i) {
            block(e->next_element + i, sizeof(ELEMENT_HEADER*), "an element's next list");
            if (e->next_element[i] == nullptr) return;
            element(e->next_element[i], depth + 1);
        }
    }

    void failures(const FAILURE_RECORD* list) const {
        for (std::size_t i = 0; i < max_checked_failures; ++i) {
            block(list + i, sizeof *list, "an element's failure list");
            if (list[i].key == FAIL_NONE) return;
        }
    }

    // Relies on element() having tested the record's full size for its kind, since the casts below
    // read fields beyond the common header.
    void kind_fields(const ELEMENT_HEADER* e) const {
        switch (e->element_type) {
        case ELEMENT_TYPE_NEEDLE: {
            const auto* n = reinterpret_cast<const ELEMENT_NEEDLE*>(e);
            routine(n->update_cb, "a needle's callback");
            if (n->nonlinearity != nullptr) {
                // The length is limited before it is multiplied into a byte count, and is ignored
                // when there is no table.
                if (n->nonlinearity_table_size > max_checked_table)
                    refuse("a needle table is too long");
                block(n->nonlinearity, sizeof(NONLINEARITY) * n->nonlinearity_table_size,
                      "a needle's table");
            }
            break;
        }
        case ELEMENT_TYPE_SLIDER: {
            const auto* s = reinterpret_cast<const ELEMENT_SLIDER*>(e);
            routine(s->update_x, "a slider's callback");
            routine(s->update_y, "a slider's callback");
            break;
        }
        case ELEMENT_TYPE_ICON:
            routine(reinterpret_cast<const ELEMENT_ICON*>(e)->update_cb, "an icon's callback");
            break;
        case ELEMENT_TYPE_MOVING_IMAGE: {
            const auto* m = reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(e);
            routine(m->update_x, "a moving image's callback");
            routine(m->update_y, "a moving image's callback");
            break;
        }
        case ELEMENT_TYPE_SPRITE: {
            const auto* s = reinterpret_cast<const ELEMENT_SPRITE*>(e);
            routine(s->update_x, "a sprite's callback");
            routine(s->update_y, "a sprite's callback");
            routine(s->update_0, "a sprite's callback");
            break;
        }
        case ELEMENT_TYPE_STRING:
            routine(text_callback(e), "a text element's callback");
            break;
        default:
            break;
        }
    }

    // The mouse list up to its end record, as the host reads it.
    void mouse_list(const MOUSERECT* list) const {
        for (std::size_t i = 0;; ++i) {
            block(list + i, sizeof *list, "its mouse list");
            const MOUSERECT& r = list[i];
            // At the last permitted record the walk stops without refusing, even if no end record
            // was met.
            if (r.rect_type == MOUSE_RECT_EOL || i + 1 >= max_mouse_records) return;
            // The record's type decides which member of `routine` holds its pointer: a function
            // for a child, a text for a tooltip.
            if (r.rect_type == MOUSE_RECT_CHILD) routine(r.routine.function, "a mouse routine");
            if (r.rect_type == MOUSE_RECT_USER && r.help_id == 0 && r.routine.tooltip != nullptr)
                tooltip(r);
        }
    }

    // In a tooltip record event_id is the number of arguments, and PanelHost::tooltip_text reads
    // it with the same limit of 99.
    void tooltip(const MOUSERECT& r) const {
        text(r.routine.tooltip, "a tooltip text");
        if (r.event_id == 0 || r.data.arguments == nullptr) return; // no arguments to read
        // The block covers just the arguments the loop reads: an event_id of 150 tests and visits
        // 99 of them.
        block(r.data.arguments, sizeof(MOUSE_ARG) * std::min<std::size_t>(r.event_id, 99),
              "a tooltip's argument list");
        for (UINT32 i = 0; i < r.event_id && i < 99; ++i)
            routine(r.data.arguments[i].callback, "a tooltip argument's routine");
    }

    // Held by reference, so the image has to outlive the check.
    const ModuleImage& image_; // where the records may lie
    std::string where_;        // the record being checked, for the message
    std::size_t elements_ = 0; // elements walked in this gauge
};

} // namespace

std::string module_file_problem(std::span<const std::uint8_t> head) {
    // Reads little-endian, the bytes 4c 01 giving 0x014c. Neither reader tests bounds; the size
    // tests below must come first.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(head[at] | head[at + 1] << 8); };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::size_t>(u16(at)) | static_cast<std::size_t>(u16(at + 2)) << 16;
    };
    const std::string no = "is not a 32-bit Windows DLL";
    // At least 0x40 bytes make the four at 0x3c readable and keep head.size() - 24 from wrapping
    // below zero.
    if (head.size() < 0x40 || head[0] != 'M' || head[1] != 'Z')
        return no + " (no Windows program header)";
    const std::size_t pe = u32(0x3c);
    // The 24 bytes are the 4-byte signature and the 20-byte file header, whose last field is read
    // at pe + 22. With a head of 4096 bytes, pe may be at most 4072.
    if (pe > head.size() - 24 || head[pe] != 'P' || head[pe + 1] != 'E' || head[pe + 2] != 0 ||
        head[pe + 3] != 0)
        return no + " (an MS-DOS program, or a damaged file)";
    constexpr unsigned i386 = 0x14c, amd64 = 0x8664, arm64 = 0xaa64;
    constexpr unsigned dll_flag = 0x2000;
    const unsigned machine = u16(pe + 4);
    if (machine == amd64 || machine == arm64) return no + " (a 64-bit one)";
    if (machine != i386) return no + " (built for another processor)";
    if ((u16(pe + 22) & dll_flag) == 0) return no + " (a program, not a library)";
    return {};
}

void check_module_records(const LinkageHead* linkage, const ModuleImage& image,
                          const std::string& name) {
    try {
        RecordCheck(image).linkage(linkage);
    } catch (const HostError& e) {
        // Puts the module in front of the inner message, as in "refused module X: gauge slot 0
        // ('A'): it has no elements". Exceptions of other types pass unchanged.
        throw HostError("refused module" + (name.empty() ? "" : " " + name) + ": " + e.what());
    }
}

} // namespace orvane::host
