// The example panel reads at 1:1: every numeral of every face at least 8 pixels tall at the
// size examples/panel/panel.cfg gives it, every gauge on its background and clear of the others;
// and the install guides give, for each gauge, the least width at which its numerals read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "artwork/bitmap_table.h"
#include "artwork/panel_background.h"
#include "artwork/readable_width.h"
#include "frame/gauge_table.h"

using namespace orvane::artwork;

namespace {

// One gaugeNN line of the example's main window.
struct PlacedGauge {
    std::string name; // gauge name after "Orvane!"
    double x;         // left, panel units
    double y;         // top, panel units
    double width;     // panel units
    int line;         // line number in panel.cfg
};

// The example's main window: its design size and the gauges it places.
struct ExamplePanel {
    int width = 0;                    // size_mm, first figure
    int height = 0;                   // size_mm, second figure
    std::vector<PlacedGauge> gauges;  // in file order
    std::vector<std::string> refused; // lines this reader could not take, with their numbers
};

std::string trim(std::string s) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
    return s;
}

// Without the trailing blanks and CR of a line.
std::string trim_end(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

std::vector<std::string> split_commas(const std::string& s) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(trim(part));
    return parts;
}

// Reads [Window00] of the example: size_mm and gaugeNN=Orvane!Name, x, y, w lines.
ExamplePanel read_example(const std::string& path) {
    ExamplePanel panel;
    std::ifstream in(path);
    if (!in) {
        panel.refused.push_back("cannot open " + path);
        return panel;
    }
    bool main_window = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = trim(line.substr(0, line.find("//")));
        if (line.empty()) continue;
        if (line.front() == '[') {
            main_window = line == "[Window00]";
            continue;
        }
        if (!main_window) continue;
        const auto eq = line.find('=');
        const std::string key = trim(line.substr(0, eq));
        const std::vector<std::string> values = split_commas(line.substr(eq + 1));
        if (key == "size_mm" && values.size() == 2) {
            panel.width = std::stoi(values[0]);
            panel.height = std::stoi(values[1]);
        } else if (key.rfind("gauge", 0) == 0) {
            if (values.size() != 4 || values[0].rfind("Orvane!", 0) != 0) {
                panel.refused.push_back("line " + std::to_string(number) +
                                        ": expected gaugeNN=Orvane!Name, x, y, width");
                continue;
            }
            panel.gauges.push_back({values[0].substr(7), std::stod(values[1]), std::stod(values[2]),
                                    std::stod(values[3]), number});
        }
    }
    return panel;
}

const GAUGEHDR* find_gauge(const std::string& name) {
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot)
        if (name == Linkage.gauge_header_ptr[slot]->gauge_name)
            return Linkage.gauge_header_ptr[slot];
    return nullptr;
}

// The gauge's face: its first bitmap, whose size is the gauge's.
const BitmapEntry* face_of(const std::string& gauge) {
    const std::vector<const BitmapEntry*> all = bitmaps_of(gauge);
    return all.empty() ? nullptr : all.front();
}

struct Rect {
    double x0; // left
    double y0; // top
    double x1; // right
    double y1; // bottom
};

const ExamplePanel& example() {
    static const ExamplePanel panel = read_example(ORVANE_EXAMPLE_PANEL_CFG);
    return panel;
}

TEST(ExamplePanel, PlacesEveryInstrumentOnceOnItsBackground) {
    const ExamplePanel& panel = example();
    EXPECT_TRUE(panel.refused.empty()) << panel.refused.front();
    EXPECT_EQ(panel.width, example_panel_width) << "size_mm must be the background's size";
    EXPECT_EQ(panel.height, example_panel_height) << "size_mm must be the background's size";
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        const GAUGEHDR* g = Linkage.gauge_header_ptr[slot];
        const auto n = std::count_if(panel.gauges.begin(), panel.gauges.end(),
                                     [&](const PlacedGauge& p) { return p.name == g->gauge_name; });
        EXPECT_EQ(n, 1) << g->gauge_name << " placed " << n << " times";
    }
}

TEST(ExamplePanel, GaugesLieOnThePanelAndClearOfEachOther) {
    const ExamplePanel& panel = example();
    std::vector<std::pair<std::string, Rect>> placed;
    for (const PlacedGauge& p : panel.gauges) {
        const GAUGEHDR* g = find_gauge(p.name);
        const BitmapEntry* face = face_of(p.name);
        ASSERT_NE(g, nullptr) << "line " << p.line << ": no gauge \"" << p.name << "\"";
        ASSERT_NE(face, nullptr) << p.name;
        const double scale = p.width / g->size_x_mm;
        const Rect r{p.x, p.y, p.x + p.width, p.y + face->height * scale};
        EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= panel.width && r.y1 <= panel.height)
            << p.name << " (line " << p.line << ") reaches " << r.x1 << ", " << r.y1
            << " beyond the panel's " << panel.width << " x " << panel.height;
        for (const auto& [other, o] : placed) {
            const bool overlap = r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1;
            EXPECT_FALSE(overlap) << p.name << " (line " << p.line << ") overlaps " << other;
        }
        placed.emplace_back(p.name, r);
    }
}

TEST(ExamplePanel, EveryNumeralReadsAtLeastEightPixelsTall) {
    for (const PlacedGauge& p : example().gauges) {
        const GAUGEHDR* g = find_gauge(p.name);
        ASSERT_NE(g, nullptr) << "line " << p.line << ": no gauge \"" << p.name << "\"";
        const std::optional<SmallestNumeral> n = smallest_numeral(p.name);
        if (!n) continue; // a face without numerals (attitude, turn coordinator)
        const double scale = p.width / g->size_x_mm;
        EXPECT_GE(n->height_px * scale, smallest_numeral_px)
            << p.name << " at width " << p.width << " (line " << p.line << ", scale " << scale
            << "): \"" << n->text << "\" on " << n->bitmap << " is " << n->height_px << " px, "
            << n->height_px * scale << " px on the panel; width "
            << std::ceil(smallest_numeral_px / n->height_px * g->size_x_mm) << " or more reads";
    }
}

// The least width at which every numeral of the gauge reads, as the guides print it.
std::string readable_width(const std::string& gauge) {
    const std::optional<int> w =
        orvane::artwork::readable_width(gauge, find_gauge(gauge)->size_x_mm);
    return w ? std::to_string(*w) : "any";
}

// A row of a guide's gauge table: the gauge's name and the width the guide gives.
struct GuideRow {
    std::string name;  // gauge name
    std::string width; // "Reads from width": a number or "any"
};

bool is_width(const std::string& s) {
    return s == "any" || (!s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isdigit(c) != 0;
           }));
}

// The text guide: "  Airspeed              250 x 250   138", columns two spaces apart or more.
std::optional<GuideRow> text_row(const std::string& line) {
    if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ') return std::nullopt;
    std::vector<std::string> columns;
    for (std::size_t at = 2; at < line.size();) {
        const std::size_t gap = line.find("  ", at);
        columns.push_back(trim(line.substr(at, gap == std::string::npos ? gap : gap - at)));
        if (gap == std::string::npos) break;
        at = line.find_first_not_of(' ', gap);
    }
    const bool size = columns.size() == 3 && columns[1].find(" x ") != std::string::npos;
    if (!size || !is_width(columns[2])) return std::nullopt;
    return GuideRow{columns[0], columns[2]};
}

// The markdown guide: "| `Airspeed` | 250 | 138 | indicated airspeed |".
std::optional<GuideRow> markdown_row(const std::string& line) {
    if (line.rfind("| `", 0) != 0) return std::nullopt;
    const std::vector<std::string> cells = [&] {
        std::vector<std::string> c;
        std::stringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) c.push_back(trim(cell));
        return c;
    }();
    if (cells.size() < 3 || cells[0].size() < 3 || !is_width(cells[2])) return std::nullopt;
    return GuideRow{cells[0].substr(1, cells[0].size() - 2), cells[2]};
}

// One guide and how a row of its gauge table reads.
struct GuideTable {
    const char* path;                                   // the guide
    std::optional<GuideRow> (*row)(const std::string&); // a row, or nothing for other lines
};

TEST(ExamplePanel, InstallGuidesGiveTheWidthWhereEveryNumeralReads) {
    const GuideTable guides[] = {
        {ORVANE_SOURCE_DIR "/docs/release/INSTALL.txt", text_row},
        {ORVANE_SOURCE_DIR "/docs/install.md", markdown_row},
    };
    for (const GuideTable& guide : guides) {
        std::ifstream in(guide.path);
        ASSERT_TRUE(in) << "cannot open " << guide.path;
        std::vector<std::string> seen;
        for (std::string line; std::getline(in, line);) {
            const std::optional<GuideRow> row = guide.row(trim_end(line));
            if (!row) continue;
            ASSERT_NE(find_gauge(row->name), nullptr)
                << guide.path << ": no gauge \"" << row->name << "\"";
            EXPECT_EQ(row->width, readable_width(row->name))
                << guide.path << ": " << row->name << " reads from width "
                << readable_width(row->name);
            seen.push_back(row->name);
        }
        EXPECT_EQ(seen.size(), std::size_t{GAUGE_SLOT_COUNT})
            << guide.path << ": the table must give every gauge once";
    }
}

} // namespace
