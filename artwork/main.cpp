// Orvane artwork generator: draws every bitmap of the module from code and writes BMP files.
//
// USAGE
//   orvane-artwork OUTDIR              draw every bitmap into OUTDIR/NNNN.bmp, and write
//                                      OUTDIR/bitmaps.rc, the module's resource lines
//   orvane-artwork --only ID OUTDIR    draw only bitmap ID (hex, e.g. 1000 or 0x1000);
//                                      may be given more than once
//   orvane-artwork --panel-background FILE
//                                      draw the example panel's background into FILE
//   orvane-artwork --list              print the table: id, width, height, bits
//   orvane-artwork --readable-widths   print each gauge, in table order, and the least
//                                      width at which its numerals read: "NAME<TAB>138",
//                                      or "NAME<TAB>any" for a face without numerals
//   orvane-artwork --help              print this text
//
//   OUTDIR is created if its parent exists. Each file is written to a temporary name
//   and renamed into place, so OUTDIR never holds a partial file. Output is the same,
//   byte for byte, on every run.
//
// Exit status: 0 done; 1 a bitmap could not be drawn (e.g. the B612 font is missing);
//              2 bad arguments, unknown id, or OUTDIR not a writable directory.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "artwork/bitmap_table.h"
#include "artwork/panel_background.h"
#include "artwork/readable_width.h"
#include "artwork/render.h"
#include "frame/gauge_table.h"

namespace fs = std::filesystem;
using namespace orvane::artwork;

namespace {

constexpr int exit_drawing_failed = 1;
constexpr int exit_usage = 2;

const char* const usage_text =
    "usage: orvane-artwork [--only ID]... OUTDIR\n"
    "       orvane-artwork --panel-background FILE\n"
    "       orvane-artwork --list | --readable-widths | --help\n"
    "Draws the module's bitmaps into OUTDIR/NNNN.bmp (NNNN: four hex digits).\n";

// What the command line asks for.
struct Request {
    std::vector<const BitmapEntry*> only; // bitmaps to draw; empty: all
    std::string outdir;                   // target directory
    std::string background;               // --panel-background: the example panel's file
    bool list = false;                    // print the table
    bool widths = false;                  // print each gauge's readable width
    bool help = false;                    // print usage
};

std::optional<std::uint32_t> parse_id(const std::string& text) {
    std::size_t used = 0;
    try {
        const unsigned long id = std::stoul(text, &used, 16);
        if (used != text.size() || id > 0xffff) return std::nullopt;
        return static_cast<std::uint32_t>(id);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::nullopt_t refuse(const char* why, const std::string& what = "") {
    std::fprintf(stderr, "orvane-artwork: %s%s\n", why, what.c_str());
    return std::nullopt;
}

// Takes `--only ID` from argv at i (advancing i); false after printing why on a bad id.
bool take_only(int argc, char** argv, int& i, Request& r) {
    if (i + 1 >= argc) return refuse("--only needs an id"), false;
    const std::string text = argv[++i];
    const auto id = parse_id(text);
    const BitmapEntry* entry = id ? find_bitmap(*id) : nullptr;
    if (!entry) return refuse("no bitmap with id ", "'" + text + "'"), false;
    r.only.push_back(entry);
    return true;
}

// Parses argv; on a bad argument prints why and returns nullopt.
std::optional<Request> parse(int argc, char** argv) {
    Request r;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            r.help = true;
        } else if (arg == "--list") {
            r.list = true;
        } else if (arg == "--readable-widths") {
            r.widths = true;
        } else if (arg == "--panel-background") {
            if (i + 1 >= argc) return refuse("--panel-background needs a file name");
            r.background = argv[++i];
        } else if (arg == "--only") {
            if (!take_only(argc, argv, i, r)) return std::nullopt;
        } else if (arg.starts_with("-")) {
            return refuse("unknown option ", "'" + arg + "'");
        } else if (!r.outdir.empty()) {
            return refuse("more than one OUTDIR given");
        } else {
            r.outdir = arg;
        }
    }
    if (!r.background.empty() && (!r.outdir.empty() || !r.only.empty()))
        return refuse("--panel-background takes no OUTDIR or --only");
    if (!r.help && !r.list && !r.widths && r.background.empty() && r.outdir.empty())
        return refuse("OUTDIR missing");
    return r;
}

void print_table() {
    for (const BitmapEntry& b : bitmap_table()) {
        std::printf("%04x %d %d %d\n", static_cast<unsigned>(b.id), b.width, b.height, b.bits);
    }
}

void print_widths() {
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        const GAUGEHDR& g = *Linkage.gauge_header_ptr[slot];
        const std::optional<int> w = readable_width(g.gauge_name, g.size_x_mm);
        std::printf("%s\t%s\n", g.gauge_name, w ? std::to_string(*w).c_str() : "any");
    }
}

// Makes sure `dir` is a directory we can write into; prints why not and returns false.
bool ready_outdir(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) fs::create_directory(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "orvane-artwork: '%s' is not a directory and cannot be created%s%s\n",
                     dir.c_str(), ec ? ": " : "", ec ? ec.message().c_str() : "");
        return false;
    }
    const fs::path probe = dir / ".orvane-artwork-probe";
    try {
        write_file_atomic(probe, {});
        fs::remove(probe, ec);
        return true;
    } catch (const std::exception&) {
        std::fprintf(stderr, "orvane-artwork: cannot write into '%s'\n", dir.c_str());
        return false;
    }
}

int draw_all(const Request& r) {
    std::vector<const BitmapEntry*> todo = r.only;
    if (todo.empty()) {
        for (const BitmapEntry& b : bitmap_table()) todo.push_back(&b);
        const std::string rc = resource_script();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(rc.data());
        write_file_atomic(fs::path(r.outdir) / "bitmaps.rc", {bytes, rc.size()});
    }
    for (const BitmapEntry* b : todo) {
        write_file_atomic(fs::path(r.outdir) / bitmap_file_name(b->id), render_bmp(*b));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto request = parse(argc, argv);
    if (!request) return std::fputs(usage_text, stderr), exit_usage;
    if (request->help) return std::fputs(usage_text, stdout), 0;
    if (request->list) return print_table(), 0;
    if (request->widths) {
        try {
            return print_widths(), 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvane-artwork: %s\n", e.what());
            return exit_drawing_failed;
        }
    }
    if (!request->background.empty()) {
        try {
            write_file_atomic(request->background, render_bmp(example_panel_background()));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvane-artwork: %s\n", e.what());
            return exit_drawing_failed;
        }
    }
    if (!ready_outdir(request->outdir)) return exit_usage;
    try {
        return draw_all(*request);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane-artwork: %s\n", e.what());
        return exit_drawing_failed;
    }
}
