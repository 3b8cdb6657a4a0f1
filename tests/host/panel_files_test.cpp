// Orvane host tests: a panel folder read from the disk and the same folder held in memory, as
// the page holds what the designer opened, give the same preview and the same refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/eval.h"
#include "host/core/text.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_files.h"
#include "host/panel/panel_view.h"
#include "tests/host/bmp_forms.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;
using test::BmpForm;
using test::encode_bmp_form;

// Makes the parent folders first, since a stream cannot create them. Binary mode keeps \r\n and
// the Windows-1252 bytes unchanged.
void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gives a one-colour 24-bit bitmap file as a string, the form in which both write_text and
// MemoryFiles take contents.
std::string bmp_bytes(int w, int h, std::uint32_t rgb) {
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), rgb);
    const std::vector<std::uint8_t> file =
        encode_bmp_form(BmpForm::rgb24, test::Bitmap{w, h, pixels});
    return {file.begin(), file.end()};
}

// Aircraft as they ship: one's panel an alias of another's, whose panel.cfg is named in
// another case and whose windows take a background from the first one's art folder through
// "..\..\", named in Windows-1252 in the file and on the disk, and one that is not there.
class PanelFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("orvane-panel-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, because stray files
        // would be copied into the memory as well.
        fs::remove_all(root);
        // The alias is taken from the folder that holds the aircraft, not from this panel folder:
        // "c172\panel" leads to C172/Panel, whose names differ in case.
        write_text(root / "Mine" / "panel" / "panel.cfg", "[fltsim]\r\nalias=c172\\panel\r\n");
        // From C172/Panel, "..\..\" reaches the root, and "mine\art\caf\xE9.bmp" must then match
        // Mine/Art/Caf\xE9.BMP. The bogus line and the missing gone.bmp give both readers
        // something to report.
        write_text(root / "C172" / "Panel" / "PANEL.CFG",
                   "[Window Titles]\r\nWindow00=Main\r\nWindow01=Radios\r\n"
                   "[Window00]\r\nfile=..\\..\\mine\\art\\caf\xE9.bmp\r\nsize_mm=64,32\r\n"
                   "gauge00=Other!Clock, 4, 4, 20, 20\r\nbogus line\r\n"
                   "[Window01]\r\nfile=gone.bmp\r\nsize_mm=40,40\r\n"
                   "gauge00=Other!Radio, 0, 0, 50, 10\r\n");
        write_text(root / "Mine" / "Art" / "Caf\xE9.BMP", bmp_bytes(16, 8, 0x336699));
        // A folder with the name of a config. It needs a file inside because the memory is filled
        // with files alone and knows a folder by the paths beneath it.
        write_text(root / "Mine" / "panel" / "folder.cfg" / "x", "");
        // This alias names its own folder, so following it would not end. The one below steps up
        // out of the root.
        write_text(root / "Loop" / "panel" / "panel.cfg", "[fltsim]\nalias=loop\\panel\n");
        write_text(root / "Far" / "panel" / "panel.cfg", "[fltsim]\nalias=..\\outside\n");
        // The temporary folder may itself be reached through a link. The paths put in the memory
        // and the paths asked for later both start from this resolved form, so they agree.
        real_root = fs::canonical(root);
        // The same files, byte for byte under the same names, held in memory.
        for (const auto& e : fs::recursive_directory_iterator(real_root))
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                memory.put(e.path(), std::string(std::istreambuf_iterator<char>(in), {}));
            }
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root, real_root;
    MemoryFiles memory;
};

// Turns problems into their printed lines, so that comparing two lists checks wording and order
// together and a failure shows readable text.
std::vector<std::string> lines_of(const std::vector<PanelProblem>& problems) {
    std::vector<std::string> out;
    for (const PanelProblem& p : problems) out.push_back(problem_line(p));
    return out;
}

TEST_F(PanelFiles, TheMemoryAndTheDiskGiveTheSameViewAndProblems) {
    const fs::path cfg_path = real_root / "Mine" / "panel" / "panel.cfg";
    // Without a second argument the config is read from the disk; with one, from the files given.
    const PanelConfig disk_cfg = read_panel_config(cfg_path);
    const PanelConfig memory_cfg = read_panel_config(cfg_path, memory);
    EXPECT_EQ(memory_cfg.file, disk_cfg.file);
    EXPECT_EQ(memory_cfg.folder, disk_cfg.folder);
    EXPECT_EQ(memory_cfg.root, disk_cfg.root);
    EXPECT_EQ(lines_of(memory_cfg.problems), lines_of(disk_cfg.problems));
    // Mine's own panel.cfg has no window sections, so two windows can come only from the aliased
    // panel.
    ASSERT_EQ(disk_cfg.windows.size(), 2u) << "the shared panel is read through the alias";
    ASSERT_EQ(memory_cfg.windows.size(), 2u);
    // Without this, two empty lists would compare equal above and prove nothing.
    ASSERT_FALSE(disk_cfg.problems.empty()) << "the bogus line is named";

    for (std::size_t i = 0; i < disk_cfg.windows.size(); ++i) {
        SCOPED_TRACE(disk_cfg.windows[i].section);
        // The two calls differ in the config alone. The windows hold gauges of another module, so
        // an empty report of values will do.
        const PanelView disk = panel_view(disk_cfg, disk_cfg.windows[i], EvalReport{}, "Orvane");
        const PanelView mem = panel_view(memory_cfg, memory_cfg.windows[i], EvalReport{}, "Orvane");
        EXPECT_EQ(lines_of(mem.problems), lines_of(disk.problems));
        EXPECT_EQ(mem.window.background, disk.window.background);
        EXPECT_EQ(mem.window.width, disk.window.width);
        EXPECT_EQ(mem.window.height, disk.window.height);
        // Must stop on a difference: the block below looks at the disk's image alone before it
        // reads both.
        ASSERT_EQ(mem.window.background_image.has_value(),
                  disk.window.background_image.has_value());
        if (disk.window.background_image) {
            EXPECT_EQ(mem.window.background_image->width, disk.window.background_image->width);
            EXPECT_EQ(mem.window.background_image->rgb, disk.window.background_image->rgb);
        }
    }
    // What the two agree on is what is meant: the shared background is found through "..\..\"
    // by its Windows-1252 name, and the missing one is named.
    const PanelView main = panel_view(memory_cfg, memory_cfg.windows[0], EvalReport{}, "Orvane");
    ASSERT_TRUE(main.window.background_image);
    // The image keeps its own width of 16; it is not stretched to the window's 64 at this stage.
    EXPECT_EQ(main.window.background_image->width, 16);
    const PanelView radios = panel_view(memory_cfg, memory_cfg.windows[1], EvalReport{}, "Orvane");
    EXPECT_FALSE(radios.window.background);
    bool named = false;
    for (const PanelProblem& p : radios.problems)
        named = named || p.message.find("'gone.bmp' is not found") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(lines_of(radios.problems));
}

// Each case must fail from both sources with the same words, so a message does not depend on where
// the panel was opened from.
TEST_F(PanelFiles, TheMemoryRefusesWhatTheDiskRefusesInTheSameWords) {
    const struct {
        const char* what;
        fs::path cfg;
    } cases[] = {
        {"a missing file", "Mine/panel/none.cfg"},
        {"a folder", "Mine/panel/folder.cfg"},
        {"an alias round in a loop", "Loop/panel/panel.cfg"},
        {"an alias leading outside the aircraft folder", "Far/panel/panel.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = real_root / c.cfg;
        // Both start empty and are filled only by a HostError. As the disk's text must not be
        // empty and the memory's must equal it, a read that succeeds on either side fails the
        // test.
        std::string disk_error, memory_error;
        try {
            read_panel_config(path);
        } catch (const HostError& e) {
            disk_error = e.what();
        }
        try {
            read_panel_config(path, memory);
        } catch (const HostError& e) {
            memory_error = e.what();
        }
        EXPECT_FALSE(disk_error.empty());
        EXPECT_EQ(memory_error, disk_error);
    }
}

TEST(MemoryFiles, NamesAreLookedUpAsOnTheDisk) {
    MemoryFiles files;
    files.put("/a/panel/Panel.BMP", "x");
    // The path is tidied when it is put in, so later lookups need not repeat the "sub/.." detour.
    files.put("/a/panel/sub/../caf\xE9.bmp", "y"); // kept as /a/panel/caf\xE9.bmp
    EXPECT_EQ(files.kind("/a/panel"), EntryKind::folder);
    EXPECT_EQ(files.kind("/a/panel/"), EntryKind::folder);
    EXPECT_EQ(files.kind("/a/panel/Panel.BMP"), EntryKind::file);
    // An exact lookup minds the case, as a case-sensitive disk does. Matching without regard to
    // case is the work of entry_named, which returns the name as it was stored.
    EXPECT_EQ(files.kind("/a/panel/panel.bmp"), EntryKind::none) << "names are kept as given";
    EXPECT_EQ(entry_named(files, "/a/panel", "panel.bmp"), fs::path("/a/panel/Panel.BMP"));
    // The name asked for is UTF-8 and the stored one Windows-1252, so they are compared as text
    // and not as bytes. The path returned keeps the stored byte, which is what opening the file
    // needs.
    EXPECT_EQ(entry_named(files, "/a/panel", "CAF\xC3\xA9.BMP"), fs::path("/a/panel/caf\xE9.bmp"));
    EXPECT_EQ(entry_named(files, "/a/panel", "gone.bmp"), std::nullopt);
    // A folder is told apart from a name that cannot be opened, so the two can be refused with
    // different messages.
    EXPECT_EQ(files.open("/a/panel").kind, OpenedFile::folder);
    EXPECT_EQ(files.open("/a/gone").kind, OpenedFile::cannot_open);
    OpenedFile f = files.open("/a/panel/Panel.BMP");
    ASSERT_EQ(f.kind, OpenedFile::opened);
    char c = 0;
    EXPECT_EQ(f.reader->read(&c, 4), 1);
    EXPECT_EQ(c, 'x');
    // The reader keeps its place: the single byte has been taken, and 0 marks the end.
    EXPECT_EQ(f.reader->read(&c, 4), 0);
    files.clear();
    // Folders exist here through the files below them, so clearing the files takes the folders
    // away too.
    EXPECT_EQ(files.kind("/a"), EntryKind::none);
}

} // namespace
