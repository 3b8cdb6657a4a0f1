// The generator's command line: what it writes, and how it refuses bad requests.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "artwork/bitmap_table.h"
#include "artwork/render.h"

namespace fs = std::filesystem;
using namespace orvane::artwork;

namespace {

// Runs the generator with `args` (already quoted); returns its exit status.
int run(const std::string& args) {
    // The shell splits `args` as it stands, so a path has to arrive through quoted(), and an empty
    // string runs the generator with no arguments at all.
    const std::string cmd =
        std::string("'") + ORVANE_ARTWORK_EXE + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code itself. A run ended by a signal gives
    // -1, which matches neither the 0 nor the 2 the tests ask for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Single quotes keep spaces and `$` literal for the shell; the path itself must hold no single
// quote.
std::string quoted(const fs::path& p) {
    std::string q = "'";
    return q.append(p.string()).append("'");
}

class ArtworkCli : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's
        // directory.
        dir = fs::temp_directory_path() /
              ("orvane-artwork-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, so each test
        // starts from an empty directory that exists.
        fs::remove_all(dir);
        fs::create_directory(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> names() const {
        // Directory iteration has no set order, so the names are sorted before tests compare them
        // with a literal list.
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }
    fs::path dir;
};

} // namespace

TEST_F(ArtworkCli, WritesEveryBitmapAndItsResourceLinesAndNothingElse) {
    ASSERT_EQ(run(quoted(dir / "out")), 0);
    std::vector<std::string> want;
    // `want` is not sorted, so this also relies on the table running in ascending id order;
    // "bitmaps.rc" goes last because letters sort after digits.
    for (const BitmapEntry& b : bitmap_table()) want.push_back(bitmap_file_name(b.id));
    want.push_back("bitmaps.rc");
    std::vector<std::string> got;
    for (const auto& e : fs::directory_iterator(dir / "out"))
        got.push_back(e.path().filename().string());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    std::ifstream in(dir / "out" / "1000.bmp", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, render_bmp(*find_bitmap(0x1000)));
    std::ifstream rc(dir / "out" / "bitmaps.rc");
    const std::string script{std::istreambuf_iterator<char>(rc), {}};
    EXPECT_EQ(script, resource_script());
}

TEST(ResourceScript, OneLinePerBitmapInIdOrder) {
    std::istringstream in(resource_script());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("//")) lines.push_back(line);
    const auto table = bitmap_table();
    ASSERT_EQ(lines.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        // For id 0x1037 this is `0x1037 BITMAP "1037.bmp" // `, 28 characters, which fits with its
        // terminator. Only the start of the line is compared, leaving the text after the slashes
        // free.
        char want[32];
        std::snprintf(want, sizeof want, "0x%04X BITMAP \"%04x.bmp\" // ",
                      static_cast<unsigned>(table[i].id), static_cast<unsigned>(table[i].id));
        EXPECT_TRUE(lines[i].starts_with(want)) << lines[i];
    }
}

TEST_F(ArtworkCli, OnlyWritesTheNamedBitmaps) {
    ASSERT_EQ(run("--only 0x1001 " + quoted(dir)), 0);
    EXPECT_EQ(names(), std::vector<std::string>{"1001.bmp"});
    // The id is read as hex without its 0x too, and the file from the run before stays in place.
    ASSERT_EQ(run("--only 1000 " + quoted(dir)), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"1000.bmp", "1001.bmp"}));
}

TEST_F(ArtworkCli, RefusesBadRequestsWithStatusTwoAndWritesNothing) {
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // first run. It serves as an obstacle in some cases and as the only name allowed to remain in
    // all of them.
    std::ofstream(dir / "plain-file") << "x";
    const std::string cases[] = {
        "",                                         // no OUTDIR
        "--only",                                   // id missing
        "--only 100a " + quoted(dir),               // no such bitmap
        "--only zz " + quoted(dir),                 // not hex
        "--frobnicate " + quoted(dir),              // unknown option
        quoted(dir) + " " + quoted(dir / "second"), // two OUTDIRs
        quoted(dir / "plain-file"),                 // OUTDIR is a file
        quoted(dir / "plain-file" / "sub"),         // OUTDIR cannot be made
        quoted(dir / "missing" / "deeper"),         // parent does not exist
    };
    for (const std::string& args : cases) {
        EXPECT_EQ(run(args), 2) << "args: " << args;
        EXPECT_EQ(names(), std::vector<std::string>{"plain-file"}) << "args: " << args;
    }
}
