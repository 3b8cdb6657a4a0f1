// Orvane host tests: other makers' gauges read from their own files for their faces: XML
// gauges in cabinets (compressed and stored) and folders, found as the simulator finds them,
// and what is said when they cannot be read.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/cli.h"
#include "host/foreign/cabinet.h"
#include "host/foreign/foreign_gauges.h"
#include "host/foreign/xml_gauge.h"
#include "host/panel/panel_files.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

// The fixtures the build made (tests/host/foreign/make_fixtures.py, then gcab).
std::string fixture(const std::string& name) {
    std::ifstream in(fs::path(ORVANE_TEST_FOREIGN_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Cabinet, ListsAndTakesOutFilesCompressedOrStored) {
    for (const char* cab : {"Maker.cab", "Stored.cab"}) {
        SCOPED_TRACE(cab);
        const std::string file = fixture(cab);
        ASSERT_FALSE(file.empty());
        const Cabinet listed = read_cabinet(bytes(file));
        ASSERT_EQ(listed.error, "");
        ASSERT_GE(listed.entries.size(), 2u);
        EXPECT_EQ(listed.entries[0].name, "Dial.xml");
        EXPECT_EQ(listed.entries[1].size, fixture("dial_face.bmp").size());
        // Any case, as the simulator finds the file a panel line names.
        const CabinetFile face = cabinet_file(bytes(file), "DIAL_FACE.BMP");
        ASSERT_EQ(face.error, "");
        EXPECT_EQ(std::string(face.bytes.begin(), face.bytes.end()), fixture("dial_face.bmp"));
    }
}

TEST(Cabinet, WhatCannotBeReadIsOneLine) {
    const std::string cab = fixture("Maker.cab");
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"not a cabinet", "BM this is a bitmap, not a cabinet", "Dial.xml",
         "not a cabinet (no MSCF signature)"},
        {"empty", "", "Dial.xml", "not a cabinet (no MSCF signature)"},
        {"cut inside its header", cab.substr(0, 20), "Dial.xml", "the cabinet is cut short"},
        {"no such file", cab, "Clock.xml", "the cabinet holds no Clock.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CabinetFile f = cabinet_file(bytes(c.bytes), c.name);
        EXPECT_TRUE(f.bytes.empty());
        EXPECT_EQ(f.error, c.error);
    }
    // Cut inside the compressed data: listed, but the file cannot be taken out whole.
    const std::string cut = cab.substr(0, cab.size() - 200);
    const CabinetFile f = cabinet_file(bytes(cut), "tape_face.bmp");
    EXPECT_TRUE(f.bytes.empty());
    EXPECT_NE(f.error, "");
    EXPECT_EQ(f.error.find('\n'), std::string::npos);
}

TEST(XmlGauge, TheFaceAndSizeAsBothFormsGiveThem) {
    struct Case {
        const char* what;
        std::string xml;
        std::string face;
        std::optional<std::pair<int, int>> size;
        std::string error;
    };
    const Case cases[] = {
        {"the gauge's first image, sized by ImageSizes", fixture("Dial.xml"), "dial_face.bmp",
         std::pair{120, 80}, ""},
        {"a later simulator's document, sized by <Size>", fixture("Tape.xml"), "tape_face.bmp",
         std::pair{30, 90}, ""},
        {"no size: the bitmap's own", "<Gauge Name='x'><Image Name='a.bmp'/></Gauge>", "a.bmp",
         std::nullopt, ""},
        {"only the first pair of ImageSizes",
         "<GAUGE><IMAGE NAME='a.bmp' IMAGESIZES='64,32,128,64'/></GAUGE>", "a.bmp",
         std::pair{64, 32}, ""},
        {"an image inside the first element",
         "<Gauge><Element><Image Name='in.bmp'/></Element></Gauge>", "in.bmp", std::nullopt, ""},
        {"a size out of bounds is no size",
         "<Gauge><Size X='0' Y='99999'/><Image Name='a.bmp'/>"
         "</Gauge>",
         "a.bmp", std::nullopt, ""},
        {"no gauge at all", "<Panel/>", "", std::nullopt, "no <Gauge> element: not an XML gauge"},
        {"not XML", "<Gauge><Image", "", std::nullopt, "unreadable XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const XmlGauge g = read_xml_gauge(bytes(c.xml));
        EXPECT_EQ(g.error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(g.error.empty(), c.error.empty()) << g.error;
        EXPECT_EQ(g.face, c.face);
        ASSERT_EQ(g.size.has_value(), c.size.has_value());
        if (c.size) {
            EXPECT_EQ(g.size->width, c.size->first);
            EXPECT_EQ(g.size->height, c.size->second);
        }
    }
}

// An aircraft as it ships, held in memory: its panel folder with a cabinet of its own, and
// the simulator's Gauges folder with the same cabinet name holding other gauges, a folder
// gauge, and a cabinet that is damaged.
class OtherFaces : public ::testing::Test {
  protected:
    void SetUp() override {
        files.put("/fs9/Aircraft/C172/panel/panel.cfg", "[Window00]\r\n");
        files.put("/fs9/Aircraft/C172/panel/Maker.cab", fixture("Maker.cab"));
        files.put("/fs9/Gauges/maker.cab", fixture("Stored.cab"));
        files.put("/fs9/Gauges/Folder/Dial.xml", fixture("Dial.xml"));
        files.put("/fs9/Gauges/Folder/dial_face.bmp", fixture("dial_face.bmp"));
        files.put("/fs9/Gauges/Broken.cab", fixture("Maker.cab").substr(0, 40));
    }
    MemoryFiles files;
    ForeignGauges others{{{&files, "/fs9/Aircraft/C172/panel"}, {&files, "/fs9/Gauges"}}};
};

TEST_F(OtherFaces, AFaceIsReadAtTheSizeItsGaugeGives) {
    for (const char* module : {"Maker", "Folder"}) {
        SCOPED_TRACE(module);
        const OtherFace& f = others.face(module, "dial");
        ASSERT_EQ(f.note, "");
        ASSERT_TRUE(f.size);
        EXPECT_EQ(f.size->first, 120);
        EXPECT_EQ(f.size->second, 80);
        ASSERT_TRUE(f.bmp);
        EXPECT_EQ(std::string(f.bmp->begin(), f.bmp->end()), fixture("dial_face.bmp"));
        ASSERT_TRUE(f.image);
        // Lopsided: red top left, blue bottom right, so a flipped face shows.
        EXPECT_EQ(f.image->at(0, 0), 0xDC1E1Eu);
        EXPECT_EQ(f.image->at(119, 79), 0x1E1EDCu);
        EXPECT_EQ(f.image->at(119, 0), 0xC8C8BEu);
    }
}

TEST_F(OtherFaces, ThePanelFolderComesBeforeTheGaugesFolder) {
    // Only the panel folder's cabinet holds Tape; the Gauges folder's holds Dial alone.
    const OtherFace& tape = others.face("MAKER", "Tape");
    ASSERT_EQ(tape.note, "");
    EXPECT_EQ(tape.size->first, 30);
    EXPECT_EQ(tape.size->second, 90);
    EXPECT_EQ(others.module_file("maker"), fs::path("/fs9/Aircraft/C172/panel/Maker.cab"));
}

TEST_F(OtherFaces, WhatCannotBeReadIsANoteThatSaysWhy) {
    struct Case {
        const char* module;
        const char* gauge;
        const char* note;
    };
    const Case cases[] = {
        {"Gone", "Clock",
         "no Gone.gau, .dll, .cab or folder Gone in the aircraft's panel folder or the Gauges "
         "folders given"},
        {"Maker", "Clock", "the cabinet holds no Clock.xml"},
        {"Maker", "Bare", "its face missing.bmp is not in the cabinet"},
        {"Folder", "Clock", "Clock.xml is not in the folder"},
        {"Broken", "Dial", "the cabinet is cut short"},
        {"..", "Dial", "the module name .. is no plain file name"},
        {"a\\b", "Dial", "the module name a\\b is no plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + "!" + c.gauge);
        const OtherFace& f = others.face(c.module, c.gauge);
        EXPECT_EQ(f.note, c.note);
        EXPECT_FALSE(f.bmp);
    }
}

// Another maker's C gauge module (tests/host/foreign/maker_module.cpp), built by the Windows
// tree, read for its face without loading it.
TEST(ForeignCodeFaces, AModulesFaceIsItsStaticImagesAtItsHeadersWidth) {
    const fs::path module = fs::path(ORVANE_TEST_WIN32_DIR) / "host" / "foreign" / "maker_c.gau";
    std::ifstream in(module, std::ios::binary);
    if (!in) GTEST_SKIP() << "no " << module << " (the Windows tree builds it)";
    MemoryFiles files;
    files.put("/fs9/Gauges/maker_c.gau", {std::istreambuf_iterator<char>(in), {}});
    ForeignGauges others({{&files, "/fs9/Aircraft/A/panel"}, {&files, "/fs9/Gauges"}});
    const OtherFace& f = others.face("Maker_C", "box");
    ASSERT_EQ(f.note, "");
    // 100 units wide (its header), 50 tall (its 50 x 25 face's aspect).
    ASSERT_TRUE(f.size);
    EXPECT_EQ(f.size->first, 100);
    EXPECT_EQ(f.size->second, 50);
    ASSERT_TRUE(f.image);
    ASSERT_EQ(f.image->width, 50);
    ASSERT_EQ(f.image->height, 25);
    EXPECT_EQ(f.image->at(0, 0), 0xFAC800u) << "amber top left: the face is not flipped";
    EXPECT_EQ(f.image->at(49, 24), 0x00A050u) << "green bottom right";
    EXPECT_EQ(f.image->at(5, 5), 0x282830u) << "the mark's black border is see-through";
    EXPECT_EQ(f.image->at(7, 7), 0xE6E6E6u) << "the mark drawn over the face";
    EXPECT_EQ(f.image->at(25, 12), 0x282830u) << "the needle is a moving part, not drawn";
    EXPECT_EQ(others.face("maker_c", "Dial").note, "the module has no gauge Dial (it has Box)");
}

// The other maker's modules, read for their faces as a panel names them:
// gauge00=dsd_fsx_xml_sound!Sound, 2,2,2,2 and its Debugger.
TEST(ForeignCodeFaces, OtherMakersModulesGiveTheirFacesAtTheirSizes) {
    const fs::path dir = ORVANE_TEST_REAL_MODULES_DIR;
    std::ifstream in(dir / "dsd_fsx_xml_sound.gau", std::ios::binary);
    if (!in) GTEST_SKIP() << "no " << dir << " beside the tree";
    MemoryFiles files;
    files.put("/fs9/Gauges/dsd_fsx_xml_sound.gau", {std::istreambuf_iterator<char>(in), {}});
    ForeignGauges others({{&files, "/fs9/Gauges"}});
    struct Case {
        const char* gauge;
        int w, h;   // its own size, panel units
        int bw, bh; // its face bitmap
    };
    for (const Case& c : {Case{"Sound", 10, 10, 10, 10}, Case{"Debugger", 250, 42, 150, 25}}) {
        SCOPED_TRACE(c.gauge);
        const OtherFace& f = others.face("dsd_fsx_xml_sound", c.gauge);
        ASSERT_EQ(f.note, "");
        EXPECT_EQ(f.size->first, c.w);
        EXPECT_EQ(f.size->second, c.h);
        ASSERT_TRUE(f.image);
        EXPECT_EQ(f.image->width, c.bw);
        EXPECT_EQ(f.image->height, c.bh);
    }
}

// An aircraft as they ship, on the disk: its panel.cfg names another maker's XML gauge (a
// cabinet in its panel folder) and C gauge (a module in the simulator's Gauges folder) with
// x, y only, and a gauge whose files are nowhere.
class ForeignPreview : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path module =
            fs::path(ORVANE_TEST_WIN32_DIR) / "host" / "foreign" / "maker_c.gau";
        if (!fs::is_regular_file(module)) GTEST_SKIP() << "no " << module;
        root = fs::temp_directory_path() / ("orvane-foreign-" + std::to_string(::getpid()));
        fs::remove_all(root);
        panel = root / "Aircraft" / "Plane" / "panel";
        gauges = root / "Gauges";
        fs::create_directories(panel);
        fs::create_directories(gauges);
        std::ofstream(panel / "panel.cfg", std::ios::binary)
            << "[Window Titles]\r\nWindow00=Main Panel\r\n\r\n[Window00]\r\nsize_mm=400,200\r\n"
               "gauge00=Maker!Dial, 10, 10\r\ngauge01=maker_c!Box, 200, 20\r\n"
               "gauge02=Gone!Radio, 10, 120, 80, 40\r\n";
        std::ofstream(panel / "Maker.cab", std::ios::binary) << fixture("Maker.cab");
        fs::copy_file(module, gauges / "maker_c.gau");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root, panel, gauges;
};

TEST_F(ForeignPreview, RenderDrawsOtherMakersFacesAtTheirOwnSizes) {
    const fs::path png = root / "panel.png";
    std::ostringstream out, err;
    const int status =
        run_cli({"render", "--panel-cfg", (panel / "panel.cfg").string(), "--gauges",
                 gauges.string(), "-o", png.string(), "--bitmaps", ORVANE_TEST_BITMAPS_DIR},
                out, err);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_NE(err.str().find("gauge02: Gone!Radio is drawn as a box: no Gone.gau, .dll, .cab or "
                             "folder Gone"),
              std::string::npos)
        << err.str();
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    const auto at = [&](int x, int y) {
        const unsigned char* row =
            cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        std::uint32_t v = 0;
        std::memcpy(&v, row + 4 * x, 4);
        return v & 0xFFFFFFu;
    };
    // The XML gauge at its own 120 x 80: red top left, blue bottom right.
    EXPECT_EQ(at(15, 15), 0xDC1E1Eu);
    EXPECT_EQ(at(125, 85), 0x1E1EDCu);
    // The C gauge at its header's 100 units, 50 tall: amber top left, green bottom right.
    EXPECT_EQ(at(205, 22), 0xFAC800u);
    EXPECT_EQ(at(296, 66), 0x00A050u);
    cairo_surface_destroy(s);
    // Without the Gauges folder, the C gauge is a box; the panel folder's cabinet is still
    // read, and a gauge found nowhere is no note, since no folder was given to look in.
    std::ostringstream out2, err2;
    EXPECT_EQ(run_cli({"render", "--panel-cfg", (panel / "panel.cfg").string(), "-o", png.string(),
                       "--bitmaps", ORVANE_TEST_BITMAPS_DIR},
                      out2, err2),
              0);
    EXPECT_EQ(err2.str(), "");
    // A cabinet that cannot be read is a note all the same.
    std::ofstream(panel / "Maker.cab", std::ios::binary) << "MSCF, cut short";
    std::ostringstream out3, err3;
    run_cli({"render", "--panel-cfg", (panel / "panel.cfg").string(), "-o", png.string(),
             "--bitmaps", ORVANE_TEST_BITMAPS_DIR},
            out3, err3);
    EXPECT_NE(err3.str().find("note: gauge00: Maker!Dial is drawn as a box: the cabinet is cut "
                              "short"),
              std::string::npos)
        << err3.str();
}

TEST(BmpFileOfDib, AResourceBecomesTheFileItCameFrom) {
    const std::string file = fixture("dial_face.bmp");
    const std::vector<std::uint8_t> dib(file.begin() + 14, file.end());
    const std::vector<std::uint8_t> again = bmp_file_of_dib(dib);
    EXPECT_EQ(std::string(again.begin(), again.end()), file);
    EXPECT_TRUE(bmp_file_of_dib(std::vector<std::uint8_t>(12, 0)).empty());
}

} // namespace
