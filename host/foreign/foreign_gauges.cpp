// Orvane panel host: other makers' gauges found and read for their faces.
#include "host/foreign/foreign_gauges.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "host/core/text.h"
#include "host/foreign/cabinet.h"
#include "host/foreign/xml_gauge.h"
#include "host/modfile/records.h"
#include "host/panel/background_bmp.h"

namespace orvane::host {

namespace {

// Folds A to Z only and leaves other bytes alone, so the result does not depend on the locale and
// UTF-8 sequences pass through unchanged. The keys of both maps are built with it, which is what
// makes lookups by module and gauge name ignore case.
std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The span points into the string's own storage: the string must outlive it and must not be
// changed while it is in use.
std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A regular file's bytes, at most max_foreign_file_bytes; an empty optional and `why` when
// it cannot be read.
std::optional<std::string> read_file(const PanelFiles& files, const std::filesystem::path& path,
                                     std::string& why) {
    OpenedFile f = files.open(path);
    if (f.kind == OpenedFile::folder || f.kind == OpenedFile::not_regular) {
        why = "is not a regular file";
        return std::nullopt;
    }
    if (f.kind != OpenedFile::opened) {
        why = "cannot be read";
        return std::nullopt;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly 64 MiB still passes.
    if (f.size > max_foreign_file_bytes) {
        why = "is larger than " + std::to_string(max_foreign_file_bytes >> 20) + " MiB";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(f.size), '\0');
    std::size_t got = 0;
    // One read may give fewer bytes than asked for, so the loop goes on from `got` until the
    // buffer is full or the file ends.
    while (got < bytes.size()) {
        const std::ptrdiff_t n = f.reader->read(bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            why = "cannot be read";
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A file that ended before its stated size leaves zeros at the end of the buffer; they are cut
    // off here so that they are not taken for content.
    bytes.resize(got);
    return bytes;
}

// The part of a module file name that is not a path: a panel line's module may not climb out
// of the folders searched.
bool plain_name(std::string_view module) {
    // The colon is refused along with both slashes because a Windows name such as "C:x" carries a
    // drive. "..\x" fails by its backslash, and the bare dots are compared separately because they
    // hold none of these characters.
    return !module.empty() && module != "." && module != ".." &&
           module.find_first_of("/\\:") == std::string_view::npos;
}

// A size kept in bounds: each side 1 to 16384 units.
std::pair<int, int> bounded(long long w, long long h) {
    // Clamped while still long long, so narrowing to int cannot change the value: 0 becomes 1 and
    // 20000 becomes 16384.
    return {static_cast<int>(std::clamp<long long>(w, 1, 16384)),
            static_cast<int>(std::clamp<long long>(h, 1, 16384))};
}

// The face of an XML gauge whose XML is `xml`; its bitmaps come from `image_bytes`.
OtherFace xml_face(std::span<const std::uint8_t> xml,
                   const std::function<std::optional<std::string>(const std::string&,
                                                                  std::string&)>& image_bytes) {
    OtherFace out;
    const XmlGauge g = read_xml_gauge(xml);
    if (!g.error.empty()) {
        out.note = g.error;
        return out;
    }
    // Set before the face is looked for, so a gauge whose bitmap is missing or unreadable still
    // reports the size its XML gives, together with the note.
    if (g.size) out.size = std::pair{g.size->width, g.size->height};
    if (g.face.empty()) {
        out.note = "its XML names no image";
        return out;
    }
    std::string why;
    const std::optional<std::string> bmp = image_bytes(g.face, why);
    // `why` is a phrase without a subject, such as "is not in the folder"; the note puts the
    // face's name in front of it.
    if (!bmp) {
        out.note = "its face " + echoed(g.face) + " " + why;
        return out;
    }
    const BackgroundRead read = decode_background_bmp(bytes_of(*bmp));
    if (!read.bitmap) {
        out.note = "its face " + echoed(g.face) + ": " + read.error;
        return out;
    }
    // The bitmap's own size counts only when the XML gave none.
    if (!out.size) out.size = std::pair{read.bitmap->width, read.bitmap->height};
    out.bmp = std::make_shared<const std::vector<std::uint8_t>>(bmp->begin(), bmp->end());
    // A read can succeed with no decoded pixels; then only the file bytes in `bmp` are handed on
    // and `image` stays null.
    if (!read.bitmap->rgb.empty()) out.image = std::make_shared<const Bitmap>(*read.bitmap);
    return out;
}

// A C gauge's face: its top element's bitmap with the static images of its tree drawn over
// it at their places (pure black see-through where an element asks for it), at the width its
// header gives and the height of the face's aspect.
OtherFace code_face(const std::string& file, std::string_view gauge_name) {
    OtherFace out;
    const std::span<const std::uint8_t> bytes = bytes_of(file);
    const modfile::RecordsRead read = modfile::read_module_records(bytes);
    if (!read.records) {
        out.note = read.error;
        return out;
    }
    const modfile::ModuleRecords& r = *read.records;
    const modfile::Gauge* gauge = nullptr;
    for (const modfile::Gauge& g : r.gauges)
        if (same_text(g.name, gauge_name)) gauge = &g;
    if (gauge == nullptr) {
        std::string names;
        for (const modfile::Gauge& g : r.gauges) names += (names.empty() ? "" : ", ") + g.name;
        out.note = "the module has no gauge " + echoed(gauge_name) +
                   (names.empty() ? "" : " (it has " + echoed(names) + ")");
        return out;
    }
    // Gives nothing both for an id the module lacks and for a bitmap read_bmp does not take. The
    // caller treats the two alike: fatal for the top element, skipped for the ones drawn over it.
    const auto dib_of = [&](std::uint32_t id) -> std::optional<dial::Bitmap> {
        for (const modfile::Bitmap& b : r.bitmaps)
            if (b.id == id) return dial::read_bmp(modfile::bitmap_dib(bytes, b));
        return std::nullopt;
    };
    if (gauge->elements.empty()) {
        out.note = "the gauge has no elements";
        return out;
    }
    // The first element is the canvas: its bitmap sets the picture's extent, and the later
    // elements are clipped to it.
    const modfile::Element& top = gauge->elements.front();
    std::optional<dial::Bitmap> face =
        top.kind == modfile::kind_static_image ? dib_of(top.bitmap_id) : std::nullopt;
    if (!face) {
        out.note = "its first element is no bitmap this host reads";
        return out;
    }
    // Drawn in list order, so where two images overlap the later one covers the earlier. Elements
    // of other kinds are passed over without ending the loop.
    for (std::size_t i = 1; i < gauge->elements.size(); ++i) {
        const modfile::Element& e = gauge->elements[i];
        if (e.kind != modfile::kind_static_image) continue;
        const std::optional<dial::Bitmap> over = dib_of(e.bitmap_id);
        if (!over) continue;
        const bool see_through = (e.flags & 0x01u) != 0;
        for (int y = 0; y < over->height; ++y) {
            // Added as long long so that a large offset cannot overflow int. With e.y at -3, rows
            // 0 to 2 of the image are skipped and row 3 lands on row 0 of the face.
            const long long fy = static_cast<long long>(e.y) + y;
            if (fy < 0 || fy >= face->height) continue;
            for (int x = 0; x < over->width; ++x) {
                const long long fx = static_cast<long long>(e.x) + x;
                if (fx < 0 || fx >= face->width) continue;
                const std::uint32_t c = over->at(x, y);
                if (see_through && c == 0) continue;
                // Pixels are stored row by row: in a face 100 wide, x 5 on row 2 is index 205.
                face->rgb[static_cast<std::size_t>(fy) * static_cast<std::size_t>(face->width) +
                          static_cast<std::size_t>(fx)] = c;
            }
        }
    }
    // A header width of 0 means none was given, and the bitmap's width in pixels stands in for it.
    const long long w = gauge->width_mm != 0 ? gauge->width_mm : face->width;
    // A width of 60 with a 200 by 100 bitmap gives 60 * 100 / 200, so a height of 30. The max
    // keeps the divisor from being zero.
    out.size =
        bounded(w, std::llround(static_cast<double>(w) * face->height / std::max(1, face->width)));
    // Must be encoded before `face` is moved into `image` below, since the move takes its pixels
    // away.
    const std::vector<std::uint8_t> bmp = dial::encode_bmp24(*face);
    out.bmp = std::make_shared<const std::vector<std::uint8_t>>(bmp);
    out.image = std::make_shared<const Bitmap>(std::move(*face));
    return out;
}

} // namespace

std::vector<std::uint8_t> bmp_file_of_dib(std::span<const std::uint8_t> dib) {
    // 40 bytes is the length of a BITMAPINFOHEADER; the fixed offsets read below, up to byte 35,
    // rely on this check.
    if (dib.size() < 40) return {};
    const auto get32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(dib[at]) | static_cast<std::uint32_t>(dib[at + 1]) << 8 |
               static_cast<std::uint32_t>(dib[at + 2]) << 16 |
               static_cast<std::uint32_t>(dib[at + 3]) << 24;
    };
    const std::uint32_t header = get32(0);
    const std::uint32_t bits =
        static_cast<std::uint32_t>(dib[14]) | static_cast<std::uint32_t>(dib[15]) << 8;
    const std::uint32_t used = get32(32);
    // The header states its own length, and longer variants push the colour table back, so that
    // length and not a fixed 40 goes into the sum below.
    if (header < 40 || header > dib.size()) return {};
    // Up to 8 bits per pixel the DIB has a colour table, and a used count of 0 means a full one:
    // 256 entries at 8 bits.
    const std::uint32_t colours = bits <= 8 ? (used != 0 ? used : 1u << bits) : 0u;
    // Pixels follow the file header, the DIB header and 4 bytes per colour: 14 + 40 + 1024 = 1078
    // for a full 8-bit table, 54 for 24 bits. The sum is 64-bit so that a huge colour count cannot
    // wrap round and pass the next check.
    const std::uint64_t start = 14ull + header + 4ull * colours;
    if (start > 14ull + dib.size()) return {};
    // The vector starts zeroed, which leaves the reserved bytes 6 to 9 of the file header at 0 as
    // the format wants.
    std::vector<std::uint8_t> file(14 + dib.size());
    const auto put32 = [&](std::size_t at, std::uint64_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, file.size());
    put32(10, start);
    std::copy(dib.begin(), dib.end(), file.begin() + 14);
    return file;
}

// The order given here is the search order.
ForeignGauges::ForeignGauges(std::vector<SearchFolder> folders) : folders_(std::move(folders)) {}

// Answers from the map after the first call, failures included, so a missing module is not
// searched for again. The returned reference stays good for the object's life, because a std::map
// does not move its entries and nothing here erases them.
const ForeignGauges::Found& ForeignGauges::find(std::string_view module) {
    const std::string key = lowered(module);
    if (const auto it = modules_.find(key); it != modules_.end()) return it->second;
    Found found;
    if (!plain_name(module)) {
        found.note = "the module name " + echoed(module) + " is no plain file name";
        return modules_.emplace(key, std::move(found)).first->second;
    }
    const std::string name(module);
    // Folders are the outer loop, so a .cab in an earlier folder wins over a .gau in a later one;
    // the order of suffixes decides only within one folder.
    for (const SearchFolder& search : folders_) {
        const PanelFiles& files = *search.files;
        for (const auto& [suffix, kind] :
             {std::pair{".gau", Found::code}, std::pair{".dll", Found::code},
              std::pair{".cab", Found::cabinet}, std::pair{"", Found::folder}}) {
            const std::optional<std::filesystem::path> at =
                entry_named(files, search.folder, name + suffix);
            if (!at) continue;
            const EntryKind k = files.kind(*at);
            // An entry of the wrong sort, such as a folder called NAME.cab or a plain file NAME,
            // is passed over and the search goes on.
            if (kind == Found::folder ? k != EntryKind::folder : k != EntryKind::file) continue;
            found.files = &files;
            found.path = *at;
            found.kind = kind;
            break;
        }
        // The break above leaves only the loop over suffixes; this one ends the search.
        if (found.kind != Found::none) break;
    }
    if (found.kind == Found::none) {
        found.note = "no " + echoed(name) + ".gau, .dll, .cab or folder " + echoed(name) +
                     " in the aircraft's panel folder" +
                     (folders_.size() > 1 ? " or the Gauges folders given"
                                          : " (give the simulator's Gauges folder)");
    } else if (found.kind != Found::folder) {
        std::string why;
        std::optional<std::string> bytes = read_file(*found.files, found.path, why);
        if (bytes) {
            found.bytes = std::move(*bytes);
        } else {
            found.note = echoed(found.path.filename().string()) + " " + why;
            // Back to none, so that module_file gives no path and read_face returns the note. The
            // search is not resumed in later folders after a failed read.
            found.kind = Found::none;
        }
    }
    return modules_.emplace(key, std::move(found)).first->second;
}

std::optional<std::filesystem::path> ForeignGauges::module_file(std::string_view module) {
    // Shares the lookup with face, so a first call here also reads a module or cabinet into
    // memory.
    const Found& f = find(module);
    if (f.kind == Found::none) return std::nullopt;
    return f.path;
}

OtherFace ForeignGauges::read_face(const Found& found, std::string_view gauge) {
    const std::string xml_name = std::string(gauge) + ".xml";
    switch (found.kind) {
    case Found::code:
        return code_face(found.bytes, gauge);
    case Found::cabinet: {
        // A view into the bytes held by `found`, from which both the XML and, through the
        // callback, its bitmap are taken.
        const std::span<const std::uint8_t> cab = bytes_of(found.bytes);
        const CabinetFile xml = cabinet_file(cab, xml_name);
        if (!xml.error.empty()) return {std::nullopt, nullptr, nullptr, xml.error};
        return xml_face(xml.bytes, [&](const std::string& name, std::string& why) {
            CabinetFile f = cabinet_file(cab, name);
            if (!f.error.empty()) {
                why = "is not in the cabinet";
                return std::optional<std::string>();
            }
            return std::optional<std::string>(std::string(f.bytes.begin(), f.bytes.end()));
        });
    }
    case Found::folder: {
        const PanelFiles& files = *found.files;
        const std::optional<std::filesystem::path> at = entry_named(files, found.path, xml_name);
        // The reason for an entry that is not there; read_file replaces it when the entry exists
        // but cannot be read.
        std::string why = "is not in the folder";
        const std::optional<std::string> xml = at ? read_file(files, *at, why) : std::nullopt;
        if (!xml) return {std::nullopt, nullptr, nullptr, echoed(xml_name) + " " + why};
        return xml_face(bytes_of(*xml), [&](const std::string& name, std::string& image_why) {
            const std::optional<std::filesystem::path> image = entry_named(files, found.path, name);
            image_why = "is not in the folder";
            return image ? read_file(files, *image, image_why) : std::optional<std::string>();
        });
    }
    case Found::none:
        break;
    }
    return {std::nullopt, nullptr, nullptr, found.note};
}

const OtherFace& ForeignGauges::face(std::string_view module, std::string_view gauge) {
    const auto key = std::pair{lowered(module), lowered(gauge)};
    if (const auto it = faces_.find(key); it != faces_.end()) return it->second;
    // A face that could not be read is kept too, with its note, so a file added later is not
    // noticed by this object.
    OtherFace face = read_face(find(module), gauge);
    return faces_.emplace(key, std::move(face)).first->second;
}

} // namespace orvane::host
