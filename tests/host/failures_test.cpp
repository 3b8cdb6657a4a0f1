// Orvane host tests: orvane-panel run as a program the way a careless user would run it:
// every failure one line on standard error with status 2, and output files as users expect.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/wine.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

// A scratch folder; orvane-panel run in it by a shell, so that a case can set limits, a
// umask or a vanished working folder first.
class Failures : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvane-failures-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `prelude` (shell commands) then orvane-panel with `args`, in `dir`.
    WineResult run(const std::string& prelude, std::vector<std::string> args) {
        std::vector<std::string> argv = {"sh", "-c", "cd \"$0\" && " + prelude + " exec \"$@\"",
                                         dir.string(), ORVANE_TEST_PANEL};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_program(argv, {});
    }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The names in `dir` that start with '.': temporary files left behind.
    std::vector<std::string> hidden_files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with(".")) out.push_back(name);
        }
        return out;
    }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized_build = true;
#else
constexpr bool sanitized_build = false;
#endif

void expect_one_line(const WineResult& r, const std::string& what, const std::string& label) {
    EXPECT_EQ(r.status, 2) << label << ": " << r.errors;
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << label << ": " << r.errors;
    EXPECT_TRUE(r.errors.starts_with("orvane-panel: ")) << label << ": " << r.errors;
    EXPECT_NE(r.errors.find(what), std::string::npos) << label << ": " << r.errors;
    EXPECT_LT(r.errors.size(), 400u) << label;
    EXPECT_TRUE(r.output.empty()) << label;
}

TEST_F(Failures, EveryFailureIsOneLineAndStatusTwo) {
    const std::string bitmaps = ORVANE_TEST_BITMAPS_DIR;
    const std::string long_name(5000, 'a');
    struct Case {
        const char* label;             // what the case is
        std::string prelude;           // shell commands before the program
        std::vector<std::string> args; // the program's arguments
        std::string says;              // part of the line it must print
    } cases[] = {
        {"symlink loop",
         "ln -s loop loop &&",
         {"eval", "Airspeed", "--bitmaps", "loop"},
         "Too many levels of symbolic links"},
        {"5000-character path",
         "",
         {"eval", "Airspeed", "--bitmaps", long_name},
         "(5000 characters)"},
        {"deleted working folder",
         "mkdir gone && cd gone && rmdir ../gone &&",
         {"render", "Airspeed", "-o", "a.png", "--bitmaps", bitmaps},
         "cannot write a.png"},
        {"too little memory",
         "ulimit -v 150000 &&",
         {"render", "--panel", "--scale", "8", "-o", "big.png", "--bitmaps", bitmaps},
         "out of memory"},
    };
    for (const Case& c : cases) {
        // AddressSanitizer reserves terabytes of shadow memory at start, so no address-space
        // limit lets a sanitized program reach its own out-of-memory path.
        if (sanitized_build && c.prelude.starts_with("ulimit -v")) continue;
        expect_one_line(run(c.prelude, c.args), c.says, c.label);
    }
    EXPECT_FALSE(fs::exists(dir / "big.png"));
    EXPECT_TRUE(hidden_files().empty());
}

// Each message names the option, what it takes, and the text it refused, cut to a
// readable length.
TEST_F(Failures, MessagesNameTheOptionAndItsRange) {
    const std::string bitmaps = ORVANE_TEST_BITMAPS_DIR;
    std::ofstream(dir / "a.cfg") << "[Window00]\nsize_mm=300,300\ngauge00=Orvane!Airspeed, 0,0\n";
    std::ofstream(dir / "huge.cfg")
        << "[Window00]\nsize_mm=32767,32767\ngauge00=Orvane!Airspeed, 0,0\n";
    // Eight gauges as large as the window, and the window, at --scale 8: 9 x 64 million.
    std::ofstream crowded(dir / "crowded.cfg");
    crowded << "[Window00]\nsize_mm=1000,1000\n";
    for (int i = 0; i < 8; ++i) crowded << "gauge0" << i << "=Orvane!Airspeed, 0, 0, 1000, 1000\n";
    crowded.close();
    std::ofstream(dir / "wide.cfg")
        << "[Window00]\nsize_mm=32768,1\ngauge00=Orvane!Airspeed, 0,0\n";
    std::ofstream(dir / "cr.cfg") << "[Window00]\rgauge00=Orvane!Airspeed, 0,0\r";
    std::ofstream(dir / "bom.cfg") << "[Window Titles]\n\xEF\xBB\xBF[Window00]\n";
    std::ofstream(dir / "open.cfg") << "[Window00\ngauge00=Orvane!Airspeed, 0,0\n";
    std::vector<std::string> many_steps = {"eval", "Airspeed"};
    for (int i = 0; i < 10001; ++i) many_steps.insert(many_steps.end(), {"--lights", "on"});
    struct Case {
        std::vector<std::string> args; // before --bitmaps
        std::string says;              // the whole line after "orvane-panel: "
    } cases[] = {
        {{"eval", "Airspeed", "--click", "2147483648,1"},
         "--click takes X,Y in whole pixels, each -2147483648 to 2147483647, not '2147483648,1'"},
        {{"eval", "Airspeed", "--set", "airspeed=abc"}, "--set airspeed takes a number, not 'abc'"},
        {{"eval", "Airspeed", "--set", "vor1_tofrom=1e10"},
         "--set vor1_tofrom takes a whole number 0 to 4294967295, not '1e10'"},
        {{"render", "Airspeed", "-o", "a.png", "--scale", "abc"},
         "--scale takes a number 0.01 to 8, not 'abc'"},
        {{"render", "Airspeed", "-o", "a.png", "--scale", "1e-5"},
         "--scale must be at least 0.01, not '1e-5'"},
        {{"render", "Airspeed", "-o", "a.png", "--scale", "8.5"},
         "--scale must be at most 8, not '8.5'"},
        {{"render", "--panel-cfg", "crowded.cfg", "-o", "c.png", "--scale", "8"},
         "the window and its 8 gauges would draw 576000000 pixels, more than the 500000000 a "
         "render may draw (a smaller --scale, or fewer or smaller gauges)"},
        {{"render", "--panel-cfg", "wide.cfg", "-o", "w.png"},
         "the window's picture would be 32768 x 1 pixels, more than the 32767 pixels a "
         "picture's side may have (a smaller --scale, or size_mm)"},
        {{"eval", "--panel-cfg", "cr.cfg"},
         "cr.cfg has no [WindowNN] section (line 1: the line ends here are CR alone, without "
         "LF; the simulator reads CRLF or LF, so all that follows is one line with the first)"},
        {{"eval", "--panel-cfg", "bom.cfg"},
         "bom.cfg has no [WindowNN] section (line 2: a byte-order mark stands inside the file; "
         "the simulator reads it as three characters, so '[Window00]' is not read as it looks)"},
        {{"eval", "--panel-cfg", "open.cfg"},
         "open.cfg has no [WindowNN] section (line 1: section header without its ']': "
         "'[Window00')"},
        {{"eval\xff\xfe"},
         "unknown command 'eval\\xFF\\xFE' (list, describe, vars, eval, render, place, add, "
         "remove)"},
        {{"eval", "Airspeed", "--window", "1"},
         "--window needs --panel-cfg: it picks a window of the configuration"},
        {{"--version", "extra"}, "--version takes no arguments, not 'extra'"},
        {{"render", "Airspeed", "-o", "a.png", "-o", "b.png"}, "-o is given twice; give it once"},
        {{"render", "Airspeed", "--scale", "2", "-o", "a.png", "--scale", "2"},
         "--scale is given twice; give it once"},
        {{"eval", "Airspeed", "--cycles", "2", "--cycles", "3"},
         "--cycles is given twice; give it once"},
        {{"eval", "--panel-cfg", "a.cfg", "--panel-cfg", "a.cfg"},
         "--panel-cfg is given twice; give it once"},
        {{"place", "--panel-cfg", "a.cfg", "-o", "x.cfg", "--output", "y.cfg", "gauge00", "1,1"},
         "--output is given twice; give it once"},
        {{"eval", "Airspeed", "--window", "2147483648"},
         "--window takes a window number 0 to 99 or a virtual cockpit vc01 to vc99, not "
         "'2147483648'"},
        {{"eval", "Airspeed", "--cycles", "2147483648"},
         "--cycles takes a whole number 1 to 1000000, not '2147483648'"},
        {{"list", "--time-limit", "abc"}, "--time-limit takes whole seconds 1 to 86400, not 'abc'"},
        {{"eval", "--panel-cfg", "a.cfg", "--click", "1,1"},
         "--click needs one gauge, not --panel-cfg"},
        {{"eval", "Airspeed", "--set", std::string(5000, 'x')},
         "--set takes TOKEN=VALUE, not '" + std::string(120, 'x') + "... (5000 characters)'"},
        {many_steps, "a script takes at most 10000 --set, --lights and --click steps, not 10001"},
        {{"render", "--panel-cfg", "huge.cfg", "-o", "huge.png"},
         "the window's picture would be 32767 x 32767 pixels, more than the 100000000 a picture "
         "may have (a smaller --scale, or size_mm)"},
    };
    for (Case& c : cases) {
        c.args.insert(c.args.end(), {"--bitmaps", bitmaps});
        const WineResult r = run("", c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_EQ(r.errors, "orvane-panel: " + c.says + "\n");
    }
    EXPECT_FALSE(fs::exists(dir / "huge.png"));
}

// The report counts each element's service calls over the cycles: it holds as many
// entries after a thousand cycles as after one.
TEST_F(Failures, ReportDoesNotGrowWithTheCycles) {
    auto services = [&](const char* cycles) {
        const WineResult r =
            run("", {"eval", "--panel", "--cycles", cycles, "--bitmaps", ORVANE_TEST_BITMAPS_DIR});
        EXPECT_EQ(r.status, 0) << r.errors;
        std::size_t entries = 0, updates = 0;
        const auto doc = nlohmann::json::parse(r.output);
        for (const auto& g : doc["gauges"]) {
            for (const auto& s : g["element_services"]) {
                ++entries;
                if (s["service"] == "update") {
                    ++updates;
                    EXPECT_EQ(s["calls"], std::stoul(cycles)) << g["gauge"];
                    EXPECT_EQ(s["cycles"], nlohmann::json::array({1, std::stoul(cycles)}));
                }
            }
        }
        EXPECT_EQ(updates, 18u);
        return entries;
    };
    EXPECT_EQ(services("1000"), services("1"));
}

// A panel configuration's bad lines are named at a readable length, and the rest is read.
TEST_F(Failures, ConfigurationLinesAreEchoedCut) {
    std::ofstream(dir / "b.cfg") << "[Window00]\nsize_mm=300,300\n"
                                 << "gauge00=Orvane!Airspeed, 2147483648, 0\n"
                                 << std::string(1000000, 'z') << "\n"
                                 << "gauge01=Orvane!Clock, 0, 0\n";
    const WineResult r =
        run("", {"eval", "--panel-cfg", "b.cfg", "--bitmaps", ORVANE_TEST_BITMAPS_DIR});
    EXPECT_EQ(r.status, 1) << r.errors;
    EXPECT_EQ(r.errors, "b.cfg:3: error: gauge00: x 2147483648 is out of range (at most 1000000 "
                        "either way)\n"
                        "b.cfg:4: error: not a key=value line: '" +
                            std::string(120, 'z') + "... (1000000 characters)'\n");
    EXPECT_NE(r.output.find("\"Clock\""), std::string::npos);
}

// Renders the airspeed indicator into `name` in the scratch folder.
std::vector<std::string> render_to(const std::string& name) {
    return {"render", "Airspeed", "-o", name, "--bitmaps", ORVANE_TEST_BITMAPS_DIR};
}

TEST_F(Failures, WrittenFileModes) {
    struct Case {
        const char* label;  // what the case is
        const char* umask;  // the user's umask
        int old_mode;       // mode of the file replaced, or -1 for a new file
        unsigned want_mode; // mode of the written file
    } cases[] = {
        {"new file, umask 022", "022", -1, 0644},
        {"new file, umask 077", "077", -1, 0600},
        {"replaced 0600 file", "022", 0600, 0600},
        {"replaced 0664 file", "077", 0664, 0664},
    };
    for (const Case& c : cases) {
        const fs::path out = dir / "out.png";
        fs::remove(out);
        if (c.old_mode >= 0) {
            std::ofstream(out) << "old";
            ::chmod(out.c_str(), static_cast<mode_t>(c.old_mode));
        }
        const WineResult r = run(std::string("umask ") + c.umask + " &&", render_to("out.png"));
        ASSERT_EQ(r.status, 0) << c.label << ": " << r.errors;
        struct stat st {};
        ASSERT_EQ(::stat(out.c_str(), &st), 0) << c.label;
        EXPECT_EQ(st.st_mode & 07777, c.want_mode) << c.label;
        EXPECT_TRUE(slurp(out).starts_with("\x89PNG")) << c.label;
    }
    EXPECT_TRUE(hidden_files().empty());
}

TEST_F(Failures, ReplacedFileKeepsItsOwnerWhereThisUserMayGiveIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file away";
    const fs::path out = dir / "owned.png";
    std::ofstream(out) << "old";
    ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
    ASSERT_EQ(run("", render_to("owned.png")).status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

TEST_F(Failures, AnyNameTheFileSystemTakes) {
    const std::string name = std::string(247, 'n') + ".png"; // 251 characters
    const WineResult r = run("", render_to(name));
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(fs::is_regular_file(dir / name));
    EXPECT_TRUE(hidden_files().empty());
}

// A signal in the middle of the write (here SIGXFSZ, from a file-size limit below the
// picture's size): the old file stays as it was and no temporary file is left.
TEST_F(Failures, InterruptedWriteLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path out = dir / "keep.png";
    std::ofstream(out) << "old picture";
    const WineResult r = run("ulimit -f 2 &&", render_to("keep.png"));
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(slurp(out), "old picture");
    EXPECT_TRUE(hidden_files().empty());
}

} // namespace

namespace {

#ifndef ORVANE_TEST_WIN32_DIR
#define ORVANE_TEST_WIN32_DIR ""
#endif

// The Windows build folder, from the environment or the configure; empty if neither.
fs::path windows_build() {
    if (const char* env = std::getenv("ORVANE_WIN32_DIR"); env != nullptr && *env != '\0')
        return env;
    return ORVANE_TEST_WIN32_DIR;
}

// orvane-panel --module on modules with one fault each (tests/host/broken_module.cpp),
// run by the Windows host under Wine.
class RefusedModules : public Failures {
  protected:
    fs::path win32;

    void SetUp() override {
        Failures::SetUp();
        win32 = windows_build();
        if (win32.empty()) GTEST_SKIP() << "no Windows build to run";
        ASSERT_TRUE(fs::is_regular_file(win32 / "host" / "broken" / "broken_null_name.gau"));
    }

    // A limit far above a loaded machine's start-up time, unless the case is the hang itself.
    WineResult panel(const std::string& prelude, std::vector<std::string> args,
                     const char* time_limit_s = "120") {
        args.insert(args.end(), {"--time-limit", time_limit_s});
        return run("ORVANE_WIN32_DIR='" + win32.string() + "' && export ORVANE_WIN32_DIR &&" +
                       prelude,
                   args);
    }

    // A copy of Orvane.gau with its machine field (or its DLL flag) changed.
    fs::path patched(const std::string& name, std::uint16_t machine, bool dll) {
        std::string bytes = slurp(win32 / "Orvane.gau");
        const std::size_t pe = static_cast<unsigned char>(bytes[0x3c]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(bytes[0x3d]))
                                   << 8;
        bytes[pe + 4] = static_cast<char>(machine & 0xff);
        bytes[pe + 5] = static_cast<char>(machine >> 8);
        if (!dll) bytes[pe + 23] = static_cast<char>(bytes[pe + 23] & ~0x20);
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
};

TEST_F(RefusedModules, EachFaultIsNamedWithThePathAsTyped) {
    const fs::path broken = win32 / "host" / "broken";
    patched("wide.gau", 0x8664, true);
    patched("program.gau", 0x14c, false);
    struct Case {
        const char* module; // as typed, in the scratch folder or the broken-module folder
        std::string says;   // the message, after "orvane-panel: "
    } cases[] = {
        {"broken_null_name.gau",
         "refused module broken_null_name.gau: gauge slot 0: its name is a null pointer"},
        {"broken_wild_gauge.gau", "refused module broken_wild_gauge.gau: gauge slot 0: the gauge "
                                  "header points outside the module"},
        {"broken_wild_chain.gau", "refused module broken_wild_chain.gau: gauge slot 0 ('Broken'): "
                                  "an element points outside the module"},
        {"broken_no_linkage.gau",
         "broken_no_linkage.gau has no Linkage export: not a gauge module"},
        {"broken_needs_gone.gau",
         "broken_needs_gone.gau misses a dependency: orvane_gone.dll not found"},
        {"broken_endless_init.gau",
         "orvane-panel-win.exe stopped after 4 s (--time-limit) on module broken_endless_init.gau: "
         "it was still loading broken_endless_init.gau and running its entry point and init "
         "routine"},
        {"../wide.gau", "../wide.gau is not a 32-bit Windows DLL (a 64-bit one)"},
        {"../program.gau", "../program.gau is not a 32-bit Windows DLL (a program, not a library)"},
    };
    for (const Case& c : cases) {
        const std::string module = c.module;
        const std::string in = module.starts_with("../") ? (dir / "sub").string() : broken.string();
        fs::create_directories(dir / "sub");
        const bool hangs = module == "broken_endless_init.gau";
        const WineResult r =
            panel("cd '" + in + "' &&", {"list", "--module", module}, hangs ? "4" : "120");
        EXPECT_EQ(r.status, 2) << module;
        EXPECT_EQ(r.errors, "orvane-panel: " + c.says + "\n") << module;
    }
}

TEST_F(RefusedModules, TheWindowsHostSaysTheSameWithoutErrorNumbers) {
    const fs::path wide = patched("wide.gau", 0x8664, true);
    for (const fs::path& file : {wide, win32 / "host" / "broken" / "broken_no_linkage.gau"}) {
        const std::string module = windows_path(file);
        const WineResult r =
            run_windows_host(win32 / "host" / windows_host_name, {"--module", module, "list"}, 60);
        EXPECT_EQ(r.status, 2) << module;
        const std::string line = last_line(without_stages(r.errors));
        EXPECT_TRUE(line.starts_with("orvane-panel: " + module)) << line;
        EXPECT_EQ(line.find("error "), std::string::npos) << line;
    }
}

TEST_F(RefusedModules, AModuleUnderAnyPathLoads) {
    const fs::path folder = dir / "Cockpit ünï 飛行機 ☂";
    fs::create_directories(folder);
    fs::copy_file(win32 / "Orvane.gau", folder / "Orvane ñ.gau");
    const WineResult r = panel("", {"list", "--module", (folder / "Orvane ñ.gau").string()});
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.output.find("Right Fuel Quantity"), std::string::npos) << r.output;
}

} // namespace
