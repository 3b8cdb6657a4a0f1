// Orvane panel host: the module view shared by both ways of loading the module.
#include "host/core/module.h"

#include <algorithm>
#include <new>
#include <utility>

#include "host/core/mouse.h"
#include "host/core/report.h"
#include "host/core/text.h"

namespace orvane::host {

namespace {

// Turns a loaded module's raw records into lists the host can use: gauges with their slots,
// element trees and decoded bitmaps. Construction checks the records first, then collects the
// filled slots, and runs the module's init routine last; destruction runs the deinit routine
// before unloading. Bitmap requests, including those for sizes, pass through one cache in front of
// the loader, which reads either a folder or a map in memory.
constexpr std::size_t max_tree = 256;
constexpr UINT32 max_depth = 32;

// Adds the element before its children, so A with children B and C, where B has child D, gives A,
// B, D, C at depths 0, 1, 2, 1. The two limits end the walk when the records loop; whatever lies
// past them is left out without an error.
void walk(ELEMENT_HEADER* element, UINT32 depth, std::vector<TreeEntry>& out) {
    if (element == nullptr || depth > max_depth || out.size() >= max_tree) return;
    out.push_back({element, depth});
    if (element->next_element == nullptr) return;
    for (std::size_t i = 0; element->next_element[i] != nullptr && out.size() < max_tree; ++i)
        walk(element->next_element[i], depth + 1, out);
}

} // namespace

std::vector<TreeEntry> element_tree(const GAUGEHDR& gauge) {
    std::vector<TreeEntry> out;
    if (gauge.elements_list != nullptr) walk(gauge.elements_list[0], 0, out);
    return out;
}

Module::Module(LinkageHead* linkage, IMPORT_TABLE* import_table, BitmapLoader bitmaps,
               std::function<void()> unload, std::string name)
    : linkage_(linkage), import_table_(import_table), loader_(std::move(bitmaps)),
      unload_(std::move(unload)), name_(std::move(name)) {
    try {
        check_module_records(linkage_, {}, "");
    } catch (...) {
        if (unload_) unload_();
        throw;
    }
    for (UINT32 slot = 0; slot < max_gauge_slots; ++slot) {
        GAUGEHDR* gauge = gauge_slot(linkage_, slot);
        if (gauge == nullptr) break;
        gauges_.push_back(gauge);
        slots_.push_back(slot);
    }
}

Module::~Module() {
    // Its deinit routine ran when the last host detached (attach(nullptr)); a module still
    // running here lost its host's table with the host, and is not called again.
    if (running_ && import_table_ != nullptr) import_table_->PANELSentry.fnptr = nullptr;
    // A module whose code ran stays loaded until the process ends: a thread or timer it
    // started may still run its code after its deinit routine; and one whose code faulted
    // has detach code no safer to run than the routine that faulted.
    if (unload_ && !ran_) unload_();
}

void Module::attach(PANELS* panels) {
    if (panels != nullptr) {
        if (import_table_ != nullptr) import_table_->PANELSentry.fnptr = panels;
        if (running_) return;
        running_ = true;
        ran_ = true;
        // The table is written before the init routine runs: a module's init may call it.
        if (linkage_->ModuleInit != nullptr) {
            const StageScope stage([this] { return "running the init routine of " + name_; });
            run_module_code(*this, {ModuleCalls::init, "init", nullptr, {}, 0, "its init routine"},
                            [this] { linkage_->ModuleInit(); });
        }
        return;
    }
    if (running_) {
        running_ = false;
        // The deinit routine runs while the host's table is still there, for the same
        // reason. Its fault is kept as the process's fault line (module_fault_line): the
        // host that detaches is going, and cannot be told.
        try {
            if (linkage_->ModuleDeinit != nullptr) {
                const StageScope stage([this] { return "running the deinit routine of " + name_; });
                run_module_code(
                    *this, {ModuleCalls::deinit, "deinit", nullptr, {}, 0, "its deinit routine"},
                    [this] { linkage_->ModuleDeinit(); });
            }
        } catch (const ModuleFault&) {
        }
    }
    if (import_table_ != nullptr) import_table_->PANELSentry.fnptr = nullptr;
}

namespace {

// Every routine a module's records name, with how a fault line names it.
struct KnownRoutine {
    std::uintptr_t address;
    std::string name;
    const char* stage;
    const GAUGEHDR* gauge;
};

template <typename F> std::uintptr_t address_of(F f) { return reinterpret_cast<std::uintptr_t>(f); }

void element_routines(const GAUGEHDR& g, std::vector<KnownRoutine>& out) {
    const std::string of = " of '" + echoed(g.gauge_name) + "'";
    const auto tree = element_tree(g);
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const ELEMENT_HEADER* e = tree[i].element;
        const std::string which = "the callback of element " + std::to_string(i) + " (" +
                                  kind_name(e->element_type) + ")" + of;
        auto add = [&](std::uintptr_t a) {
            if (a != 0) out.push_back({a, which, "a callback", &g});
        };
        switch (e->element_type) {
        case ELEMENT_TYPE_NEEDLE:
            add(address_of(reinterpret_cast<const ELEMENT_NEEDLE*>(e)->update_cb));
            break;
        case ELEMENT_TYPE_SLIDER:
            add(address_of(reinterpret_cast<const ELEMENT_SLIDER*>(e)->update_x));
            add(address_of(reinterpret_cast<const ELEMENT_SLIDER*>(e)->update_y));
            break;
        case ELEMENT_TYPE_ICON:
            add(address_of(reinterpret_cast<const ELEMENT_ICON*>(e)->update_cb));
            break;
        case ELEMENT_TYPE_MOVING_IMAGE:
            add(address_of(reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(e)->update_x));
            add(address_of(reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(e)->update_y));
            break;
        case ELEMENT_TYPE_SPRITE:
            add(address_of(reinterpret_cast<const ELEMENT_SPRITE*>(e)->update_x));
            add(address_of(reinterpret_cast<const ELEMENT_SPRITE*>(e)->update_y));
            add(address_of(reinterpret_cast<const ELEMENT_SPRITE*>(e)->update_0));
            break;
        case ELEMENT_TYPE_STRING:
            add(address_of(text_callback(e)));
            break;
        default:
            break;
        }
    }
}

// The routines of gauge `g` that `calls` runs.
void gauge_routines(const GAUGEHDR& g, ModuleCalls calls, std::vector<KnownRoutine>& out) {
    const std::string of = " of '" + echoed(g.gauge_name) + "'";
    auto lifecycle = [&](auto routine, const char* name) {
        if (routine != nullptr)
            out.push_back({address_of(routine), std::string("the ") + name + " routine" + of,
                           "a gauge's lifecycle", &g});
    };
    if (calls == ModuleCalls::opening) {
        lifecycle(g.query_routine, "query");
        lifecycle(g.install_routine, "install");
        lifecycle(g.initialize_routine, "initialize");
        lifecycle(g.generate_routine, "generate");
    }
    if (calls == ModuleCalls::cycle) {
        lifecycle(g.update_routine, "update");
        lifecycle(g.draw_routine, "draw");
        if (g.gauge_callback != nullptr)
            out.push_back(
                {address_of(g.gauge_callback), "the gauge callback" + of, "a callback", &g});
        element_routines(g, out);
    }
    if (calls != ModuleCalls::click || g.mouse_rect == nullptr) return;
    for (std::size_t i = 0; i < max_mouse_records; ++i) {
        const MOUSERECT& r = g.mouse_rect[i];
        if (r.rect_type == MOUSE_RECT_EOL) break;
        if (r.rect_type == MOUSE_RECT_CHILD && r.routine.function != nullptr)
            out.push_back({address_of(r.routine.function),
                           "the mouse routine of record " + std::to_string(i) + of, "a callback",
                           &g});
        if (r.rect_type == MOUSE_RECT_USER && r.help_id == 0 && r.data.arguments != nullptr) {
            for (UINT32 k = 0; k < r.event_id && k < 99; ++k) {
                if (r.data.arguments[k].callback != nullptr)
                    out.push_back({address_of(r.data.arguments[k].callback),
                                   "the tooltip routine of record " + std::to_string(i) + of,
                                   "a callback", &g});
            }
        }
    }
}

// The length of the padding instruction at `code` (int3, a nop, or a lea or nop with a
// memory operand that does nothing), 0 when it is none; `left` bytes may be read.
std::size_t padding_length(const unsigned char* code, std::size_t left) {
    if (left == 0) return 0;
    if (code[0] == 0xCC || code[0] == 0x90) return 1;
    if (left >= 2 && code[0] == 0x66 && code[1] == 0x90) return 2;
    if (left >= 3 && code[0] == 0x8D) {
        const unsigned char m = code[1];
        const std::size_t n = m == 0x76                  ? 3
                              : m == 0x74                ? 4
                              : m == 0xB6                ? 6
                              : (m == 0xB4 || m == 0xBC) ? 7
                                                         : 0;
        if (n == 0 || n > left) return 0;
        for (std::size_t i = m == 0x74 || m == 0xB4 || m == 0xBC ? 3 : 2; i < n; ++i)
            if (code[i] != 0) return 0;
        return n;
    }
    const std::size_t prefix = left >= 1 && code[0] == 0x66 ? 1 : 0;
    if (left >= prefix + 3 && code[prefix] == 0x0F && code[prefix + 1] == 0x1F) {
        const unsigned char m = code[prefix + 2];
        const std::size_t n = m == 0x00   ? 3
                              : m == 0x40 ? 4
                              : m == 0x44 ? 5
                              : m == 0x80 ? 7
                              : m == 0x84 ? 8
                                          : 0;
        return n != 0 && prefix + n <= left ? prefix + n : 0;
    }
    return 0;
}

// Whether a jump in the code from `entry` for `length` bytes goes to `target`: its short and
// near jumps and conditional jumps, read from the bytes without decoding the instructions
// (a byte that only looks like a jump may match; that makes a routine's end harder to see,
// never one seen where there is none).
bool jumped_to(const unsigned char* entry, std::size_t length, const unsigned char* target) {
    auto rel32 = [&](std::size_t at) {
        std::int32_t r = 0;
        std::memcpy(&r, entry + at, sizeof r);
        return r;
    };
    for (std::size_t k = 0; k < length; ++k) {
        const unsigned char b = entry[k];
        if (((b >= 0x70 && b <= 0x7F) || b == 0xEB) && k + 2 <= length &&
            entry + k + 2 + static_cast<signed char>(entry[k + 1]) == target)
            return true;
        if (b == 0xE9 && k + 5 <= length && entry + k + 5 + rel32(k + 1) == target) return true;
        if (b == 0x0F && k + 6 <= length && entry[k + 1] >= 0x80 && entry[k + 1] <= 0x8F &&
            entry + k + 6 + rel32(k + 2) == target)
            return true;
    }
    return false;
}

// Whether the code from `entry` up to `inside` holds the end of a routine: a return followed
// by padding up to a 16-byte boundary, where compilers start the next routine, and no jump
// before it to the code after the padding (which would make that code the same routine's: a
// jump target aligned as routines are). Routines share no bytes, so a routine that holds
// `inside` has no end before it.
bool routine_ends_between(std::uintptr_t entry, std::uintptr_t inside) {
    const auto* code = reinterpret_cast<const unsigned char*>(entry);
    const std::size_t n = inside - entry;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t at = code[i] == 0xC3 ? i + 1 : code[i] == 0xC2 ? i + 3 : 0;
        if (at == 0 || at > n) continue;
        const std::size_t start = at;
        while (at < n) {
            const std::size_t step = padding_length(code + at, n - at);
            if (step == 0) break;
            at += step;
        }
        if (at > start && (entry + at) % 16 == 0 && !jumped_to(code, i, code + at)) return true;
    }
    return false;
}

} // namespace

RoutineName Module::routine_at(const std::vector<std::uintptr_t>& inside, ModuleCalls calls,
                               const GAUGEHDR* gauge) const {
    std::vector<KnownRoutine> known;
    if (calls == ModuleCalls::init)
        known.push_back({address_of(linkage_->ModuleInit), "its init routine", "init", nullptr});
    if (calls == ModuleCalls::deinit)
        known.push_back(
            {address_of(linkage_->ModuleDeinit), "its deinit routine", "deinit", nullptr});
    if (gauge != nullptr) gauge_routines(*gauge, calls, known);
    // No routine is longer than this.
    constexpr std::uintptr_t longest_routine = 0x10000;
    for (const std::uintptr_t at : inside) {
        const KnownRoutine* best = nullptr;
        for (const KnownRoutine& k : known) {
            if (k.address == 0 || k.address > at || at - k.address >= longest_routine) continue;
            if (best == nullptr || k.address > best->address) best = &k;
        }
        if (best != nullptr && !routine_ends_between(best->address, at))
            return {best->name, best->stage, best->gauge};
    }
    return {"a routine of the module", nullptr, nullptr};
}

void Module::read_texts(GAUGEHDR* gauge, std::vector<Placement>& frame, std::size_t cycle) {
    if (std::none_of(frame.begin(), frame.end(),
                     [](const Placement& p) { return p.kind == ELEMENT_TYPE_STRING; }))
        return;
    const auto tree = element_tree(*gauge);
    for (std::size_t i = 0; i < tree.size() && i < frame.size(); ++i) {
        ELEMENT_HEADER* e = tree[i].element;
        if (e->element_type != ELEMENT_TYPE_STRING) continue;
        Placement& p = frame[i];
        p.box = {record_field<SINT32>(e, text_record::width),
                 record_field<SINT32>(e, text_record::height)};
        p.colour = record_field<UINT32>(e, text_record::colour);
        const UINT32 longest = record_field<UINT32>(e, text_record::max_length);
        // The host's buffer, written into the record before its callback first runs; a
        // module's callback may print more than its longest text, so the buffer has room.
        std::vector<char>& buffer = texts_[e];
        if (buffer.empty()) {
            buffer.assign(std::max<std::size_t>(std::min<UINT32>(longest, 65536) + 1, 4096), '\0');
            char* at = buffer.data();
            std::memcpy(reinterpret_cast<unsigned char*>(e) + text_record::string, &at, sizeof at);
        }
        if (TEXT_UPDATE_CALLBACK cb = text_callback(e))
            run_module_code(
                *this,
                {ModuleCalls::cycle, "a callback", gauge, {}, cycle, "a text element's callback"},
                [cb, e] { cb(e); });
        buffer.back() = '\0';
        const std::size_t shown = std::min<std::size_t>(longest == 0 ? 256 : longest, 256);
        p.text = shown_utf8(std::string_view(buffer.data(), strnlen(buffer.data(), shown)));
    }
}

const Bitmap* Module::bitmap(UINT32 id) {
    auto found = cache_.find(id);
    // A missing bitmap is cached as nullopt and not looked for again, but a loader that throws
    // leaves no entry, so the next call retries. Map entries do not move, so returned pointers
    // hold as long as the module.
    if (found == cache_.end()) found = cache_.emplace(id, loader_(id)).first;
    return found->second ? &*found->second : nullptr;
}

const Bitmap& Module::bitmap_or_fail(UINT32 id) {
    const Bitmap* found = bitmap(id);
    if (found == nullptr) throw HostError("the module has no bitmap " + hex_id(id));
    return *found;
}

dial::ImageSize Module::bitmap_size(UINT32 id) {
    const Bitmap& b = bitmap_or_fail(id);
    return {b.width, b.height};
}

GAUGEHDR* Module::find_gauge(std::string_view name) const {
    for (GAUGEHDR* g : gauges_) {
        if (g->gauge_name != nullptr && same_text(g->gauge_name, name)) return g;
    }
    return nullptr;
}

UINT32 Module::gauge_index(const GAUGEHDR* gauge) const {
    for (std::size_t i = 0; i < gauges_.size(); ++i) {
        if (gauges_[i] == gauge) return slots_[i];
    }
    return static_cast<UINT32>(gauges_.size());
}

PIXPOINT Module::gauge_size(const GAUGEHDR* gauge) {
    const auto tree = element_tree(*gauge);
    if (tree.empty())
        throw HostError(std::string("gauge ") + gauge->gauge_name + " has no elements");
    const Bitmap& face = bitmap_or_fail(tree.front().element->resource_id);
    return {face.width, face.height};
}

BitmapLoader folder_bitmaps(std::filesystem::path folder) {
    // No file of the name: the module has no such bitmap. A file that cannot be read is
    // named, with why, rather than taken for a missing one.
    return [folder = std::move(folder)](UINT32 id) {
        std::string why;
        std::optional<Bitmap> bitmap = read_bmp_file(folder / bitmap_file_name(id), why);
        if (!why.empty()) throw HostError("bitmap " + hex_id(id) + " cannot be read: " + why);
        return bitmap;
    };
}

BitmapLoader memory_bitmaps(std::map<UINT32, Bitmap> bitmaps) {
    return [bitmaps = std::move(bitmaps)](UINT32 id) -> std::optional<Bitmap> {
        const auto found = bitmaps.find(id);
        if (found == bitmaps.end()) return std::nullopt;
        return found->second;
    };
}

} // namespace orvane::host
