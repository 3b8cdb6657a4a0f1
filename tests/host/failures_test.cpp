// Orvane host tests: orvane-panel run as a program the way a careless user would run it:
// every failure one line on standard error with status 2, and output files as users expect.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/gauge_table.h"
#include "host/cli/wine.h"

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
        {"file-size limit",
         "echo old > keep.png && ulimit -f 2 &&",
         {"render", "Airspeed", "-o", "keep.png", "--bitmaps", bitmaps},
         "cannot write keep.png: output larger than the file-size limit"},
        // Special files are refused before a byte is read: none of these waits or fills memory.
        {"FIFO as the module",
         "mkfifo fifo.gau &&",
         {"list", "--module", "fifo.gau"},
         "fifo.gau is a FIFO, not a module file"},
        {"device as the module", "", {"list", "--module", "/dev/zero"}, "/dev/zero is a device"},
        {"FIFO as the panel.cfg to edit",
         "mkfifo fifo.cfg &&",
         {"add", "--panel-cfg", "fifo.cfg", "Airspeed", "1,1"},
         "fifo.cfg is a FIFO, not a panel configuration"},
        {"device as the panel.cfg to edit",
         "",
         {"place", "--panel-cfg", "/dev/zero", "gauge00", "1,1"},
         "/dev/zero is a character device, not a panel configuration"},
        {"65 MiB panel.cfg to edit",
         "truncate -s 65M big.cfg &&",
         {"remove", "--panel-cfg", "big.cfg", "gauge00"},
         "big.cfg is 68157440 bytes; a panel configuration is read up to 67108864 bytes"},
        {"FIFO as a bitmap",
         "cp -r '" + bitmaps + "' b1 && rm b1/1000.bmp && mkfifo b1/1000.bmp &&",
         {"eval", "Airspeed", "--bitmaps", "b1"},
         "bitmap 0x1000 cannot be read: b1/1000.bmp is a FIFO, not a bitmap"},
        {"bitmap linked to /dev/zero",
         "cp -r '" + bitmaps + "' b2 && ln -sf /dev/zero b2/1000.bmp &&",
         {"eval", "Airspeed", "--bitmaps", "b2"},
         "bitmap 0x1000 cannot be read: b2/1000.bmp is a device, not a bitmap"},
        {"folder as a bitmap",
         "cp -r '" + bitmaps + "' b3 && rm b3/1000.bmp && mkdir b3/1000.bmp &&",
         {"render", "Airspeed", "-o", "b3.png", "--bitmaps", "b3"},
         "bitmap 0x1000 cannot be read: b3/1000.bmp is a folder, not a bitmap"},
        {"bitmap cut short",
         "cp -r '" + bitmaps + "' b4 && head -c 100 '" + bitmaps + "/1000.bmp' > b4/1000.bmp &&",
         {"eval", "Airspeed", "--bitmaps", "b4"},
         "bitmap 0x1000 cannot be read: b4/1000.bmp is not an uncompressed 8-bit or 24-bit BMP, "
         "or it is cut short"},
        {"bitmap of text",
         "cp -r '" + bitmaps + "' b5 && echo text > b5/1000.bmp &&",
         {"eval", "Airspeed", "--bitmaps", "b5"},
         "bitmap 0x1000 cannot be read: b5/1000.bmp is not a BMP file"},
    };
    for (const Case& c : cases) {
        // AddressSanitizer reserves terabytes of shadow memory at start, so no address-space
        // limit lets a sanitized program reach its own out-of-memory path.
        if (sanitized_build && c.prelude.starts_with("ulimit -v")) continue;
        expect_one_line(run(c.prelude, c.args), c.says, c.label);
    }
    EXPECT_FALSE(fs::exists(dir / "big.png"));
    EXPECT_FALSE(fs::exists(dir / "b3.png"));
    EXPECT_EQ(slurp(dir / "keep.png"), "old\n");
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
    std::ofstream(dir / "wall.cfg") << "[Window00]\nsize_mm=20000,15000\n";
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
        // The page's canvas refuses the same window at 1x with the same words.
        {{"render", "--panel-cfg", "wall.cfg", "-o", "h.png"},
         "the window's picture would be 20000 x 15000 pixels, more than the 100000000 a "
         "picture may have (a smaller --scale, or size_mm)"},
        {{"eval", "--panel-cfg", "cr.cfg"},
         "cr.cfg has no [WindowNN] or [VCockpitNN] section (line 1: the line ends here are CR "
         "alone, without "
         "LF; the simulator reads CRLF or LF, so all that follows is one line with the first)"},
        {{"eval", "--panel-cfg", "bom.cfg"},
         "bom.cfg has no [WindowNN] or [VCockpitNN] section (line 2: a byte-order mark stands "
         "inside the file; "
         "the simulator reads it as three characters, so '[Window00]' is not read as it looks)"},
        {{"eval", "--panel-cfg", "open.cfg"},
         "open.cfg has no [WindowNN] or [VCockpitNN] section (line 1: section header without its "
         "']': "
         "'[Window00')"},
        {{"eval", "Airspeed", "--set", "air\xff\xfe=1"},
         "unknown variable 'air\\xFF\\xFE' (see orvane-panel vars)"},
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
        EXPECT_EQ(updates, std::size_t{GAUGE_SLOT_COUNT}) << "one update service per gauge";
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

// What is at an output's name before the write, and how it must be after it.
struct OutputCase {
    const char* label;                                    // what is given as the output
    std::function<std::string(const fs::path& dir)> make; // "" or why it cannot be made here
    std::vector<std::string> args;                        // the program's arguments
    int status;                                           // its exit status
    std::function<void(const fs::path& dir, const WineResult& r)> check; // the outcome
};

bool is_png(const std::string& bytes) { return bytes.starts_with("\x89PNG"); }

// A device, FIFO or socket is written into and stays what it was; a link is followed and
// its target replaced in its own folder; a read-only file or one whose owner cannot be kept
// is left as it was; "-" is standard output.
TEST_F(Failures, OutputsAreWrittenAsCarefulToolsWriteThem) {
    const auto node = [](const char* name) {
        return [name](const fs::path& d) -> std::string {
            if (::mknod((d / name).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                return std::string("cannot make a device node here: ") + std::strerror(errno);
            return "";
        };
    };
    const auto is_null_device = [](const fs::path& p) {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3);
    };
    const std::string panel_cfg = "[Window00]\nsize_mm=300,300\n";
    int fifo_reader = -1; // the test reads the FIFO case's picture from the pipe's buffer
    int socket_listener = -1;
    OutputCase cases[] = {
        {"device node for a picture", node("dev.png"), render_to("dev.png"), 0,
         [&](const fs::path& d, const WineResult& r) {
             EXPECT_TRUE(is_null_device(d / "dev.png"));
             EXPECT_EQ(r.output, "dev.png\n");
         }},
        {"device node named without .png", node("null"), render_to("null"), 0,
         [&](const fs::path& d, const WineResult&) { EXPECT_TRUE(is_null_device(d / "null")); }},
        {"device node for an edited panel.cfg",
         [&](const fs::path& d) {
             std::ofstream(d / "p.cfg") << panel_cfg;
             return node("cfg-dev")(d);
         },
         {"add", "--panel-cfg", "p.cfg", "-o", "cfg-dev", "Airspeed", "5,5"},
         0,
         [&](const fs::path& d, const WineResult&) {
             EXPECT_TRUE(is_null_device(d / "cfg-dev"));
             EXPECT_EQ(slurp(d / "p.cfg"), panel_cfg);
         }},
        {"FIFO",
         [&](const fs::path& d) -> std::string {
             if (::mkfifo((d / "fifo.png").c_str(), 0600) != 0) return std::strerror(errno);
             fifo_reader = ::open((d / "fifo.png").c_str(), O_RDONLY | O_NONBLOCK);
             ::fcntl(fifo_reader, F_SETPIPE_SZ, 1 << 20);
             return "";
         },
         render_to("fifo.png"), 0,
         [&](const fs::path& d, const WineResult&) {
             std::string got(1 << 20, '\0');
             const ssize_t n = ::read(fifo_reader, got.data(), got.size());
             ::close(fifo_reader);
             got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
             EXPECT_TRUE(is_png(got));
             EXPECT_TRUE(fs::is_fifo(d / "fifo.png"));
         }},
        {"socket",
         [&](const fs::path& d) -> std::string {
             socket_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un at{};
             at.sun_family = AF_UNIX;
             const std::string path = (d / "sock.png").string();
             if (path.size() >= sizeof at.sun_path) return "the scratch folder's path is too long";
             std::memcpy(at.sun_path, path.c_str(), path.size());
             const int buffer = 1 << 20;
             ::setsockopt(socket_listener, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
             if (::bind(socket_listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
                 ::listen(socket_listener, 1) != 0)
                 return std::strerror(errno);
             return "";
         },
         render_to("sock.png"), 0,
         [&](const fs::path& d, const WineResult&) {
             const int peer = ::accept(socket_listener, nullptr, nullptr);
             std::string got;
             char buffer[65536];
             for (ssize_t n; (n = ::read(peer, buffer, sizeof buffer)) > 0;)
                 got.append(buffer, static_cast<std::size_t>(n));
             ::close(peer);
             ::close(socket_listener);
             EXPECT_TRUE(is_png(got));
             EXPECT_TRUE(fs::is_socket(d / "sock.png"));
         }},
        {"link to a file in another folder",
         [](const fs::path& d) {
             fs::create_directories(d / "real");
             std::ofstream(d / "real" / "target.png") << "old";
             fs::create_symlink("real/target.png", d / "link.png");
             return std::string();
         },
         render_to("link.png"), 0,
         [](const fs::path& d, const WineResult&) {
             EXPECT_TRUE(fs::is_symlink(d / "link.png"));
             EXPECT_TRUE(is_png(slurp(d / "real" / "target.png")));
             EXPECT_EQ(std::distance(fs::directory_iterator(d / "real"), {}), 1);
         }},
        {"link to nothing",
         [](const fs::path& d) {
             fs::create_symlink("nowhere/x.png", d / "dangling.png");
             return std::string();
         },
         render_to("dangling.png"), 2,
         [](const fs::path& d, const WineResult& r) {
             EXPECT_EQ(r.errors, "orvane-panel: dangling.png is a link to nothing that can be "
                                 "written\n");
             EXPECT_TRUE(fs::is_symlink(d / "dangling.png"));
         }},
        {"read-only picture",
         [](const fs::path& d) {
             std::ofstream(d / "ro.png") << "old";
             ::chmod((d / "ro.png").c_str(), 0444);
             return std::string();
         },
         render_to("ro.png"), 2,
         [](const fs::path& d, const WineResult& r) {
             EXPECT_EQ(r.errors, "orvane-panel: ro.png is read-only; it was left as it was\n");
             EXPECT_EQ(slurp(d / "ro.png"), "old");
         }},
        {"standard output for a picture", [](const fs::path&) { return std::string(); },
         render_to("-"), 0,
         [](const fs::path& d, const WineResult& r) {
             EXPECT_TRUE(is_png(r.output));
             EXPECT_FALSE(fs::exists(d / "-"));
         }},
        {"standard output for an edited panel.cfg",
         [&](const fs::path& d) {
             std::ofstream(d / "q.cfg") << panel_cfg;
             return std::string();
         },
         {"add", "--panel-cfg", "q.cfg", "-o", "-", "Airspeed", "5,5"},
         0,
         [&](const fs::path& d, const WineResult& r) {
             EXPECT_EQ(r.output, panel_cfg + "gauge00=Orvane!Airspeed, 5, 5\n");
             EXPECT_EQ(r.errors, "q.cfg:3: gauge00=Orvane!Airspeed, 5, 5\n");
             EXPECT_EQ(slurp(d / "q.cfg"), panel_cfg);
         }},
        {"setuid picture of another user",
         [](const fs::path& d) -> std::string {
             if (::geteuid() != 0) return "only the superuser can give a file away";
             std::ofstream(d / "suid.png") << "old";
             if (::chown((d / "suid.png").c_str(), 65534, 65534) != 0) return std::strerror(errno);
             ::chmod((d / "suid.png").c_str(), 04755);
             return "";
         },
         render_to("suid.png"), 0,
         [](const fs::path& d, const WineResult&) {
             struct stat st {};
             ASSERT_EQ(::stat((d / "suid.png").c_str(), &st), 0);
             EXPECT_EQ(st.st_mode & 07777, 04755u);
             EXPECT_EQ(st.st_uid, 65534u);
             EXPECT_EQ(st.st_gid, 65534u);
         }},
    };
    std::vector<std::string> skipped;
    for (OutputCase& c : cases) {
        if (const std::string why = c.make(dir); !why.empty()) {
            skipped.push_back(std::string(c.label) + ": " + why);
            continue;
        }
        const WineResult r = run("", c.args);
        EXPECT_EQ(r.status, c.status) << c.label << ": " << r.errors;
        SCOPED_TRACE(c.label);
        c.check(dir, r);
    }
    EXPECT_TRUE(hidden_files().empty());
    if (!skipped.empty()) {
        std::string all;
        for (const std::string& s : skipped) all += s + "; ";
        GTEST_SKIP() << "cases this machine cannot make: " << all;
    }
}

// A replacement this user cannot give the old file's owner is refused: run as a second user
// on a file of the superuser's in a folder both may write.
TEST_F(Failures, AReplacementThatWouldChangeTheOwnerIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user needs the superuser to act as one";
    const WineResult probe = run_program({"setpriv", "--reuid=65534", "--regid=65534",
                                          "--clear-groups", "test", "-x", ORVANE_TEST_PANEL},
                                         {});
    if (probe.status != 0)
        GTEST_SKIP() << "user 65534 cannot run " << ORVANE_TEST_PANEL << " here (setpriv)";
    ::chmod(dir.c_str(), 0777);
    std::ofstream(dir / "root.png") << "old";
    ::chmod((dir / "root.png").c_str(), 0666);
    std::vector<std::string> argv = {"sh", "-c",
                                     "cd \"$0\" && exec setpriv --reuid=65534 --regid=65534 "
                                     "--clear-groups \"$@\"",
                                     dir.string(), ORVANE_TEST_PANEL};
    for (const std::string& a : render_to("root.png")) argv.push_back(a);
    const WineResult r = run_program(argv, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.errors, "orvane-panel: cannot replace root.png: its owner 0, group 0 and mode "
                        "0666 cannot be kept by this user, so it was left as it was\n");
    EXPECT_EQ(slurp(dir / "root.png"), "old");
    EXPECT_TRUE(hidden_files().empty());
}

// Each signal that ends the program, sent while the picture is being written: the old file
// stays as it was and no temporary file is left. The program is stopped once its temporary
// file is seen, so the signal lands inside the write.
TEST_F(Failures, EverySignalDuringAWriteRemovesTheTemporaryFile) {
    std::vector<std::string> missed;
    for (const int signal :
         {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
        const fs::path out = dir / "keep.png";
        std::ofstream(out) << "old picture";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::chdir(dir.c_str());
            ::execl(ORVANE_TEST_PANEL, ORVANE_TEST_PANEL, "render", "--panel", "--scale", "4", "-o",
                    "keep.png", "--bitmaps", ORVANE_TEST_BITMAPS_DIR, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        bool seen = false;
        int status = 0;
        while (!seen && ::waitpid(pid, &status, WNOHANG) == 0) {
            seen = !hidden_files().empty();
            if (!seen) ::usleep(200);
        }
        if (!seen) {
            missed.push_back(strsignal(signal));
            continue;
        }
        ::kill(pid, SIGSTOP);
        ::kill(pid, signal);
        ::kill(pid, SIGCONT);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
        EXPECT_EQ(slurp(out), "old picture") << strsignal(signal);
        EXPECT_TRUE(hidden_files().empty()) << strsignal(signal);
    }
    if (!missed.empty())
        GTEST_SKIP() << "the write ended before " << missed.size()
                     << " signal(s) could be sent inside it";
}

// A background whose name on disk is Windows-1252 (as the simulator's own installers wrote
// it) is found from the UTF-8 name in the panel.cfg, and from the Windows-1252 one.
TEST_F(Failures, ABackgroundNamedInWindows1252IsFound) {
    struct Case {
        const char* on_disk; // the file's name, bytes as on disk
        const char* named;   // file= in the panel.cfg
    } cases[] = {
        {"Caf\xe9.bmp", "Caf\xc3\xa9.bmp"},
        {"CAF\xc9 \x80.BMP", "caf\xc3\x89 \xe2\x82\xac.bmp"},
        {"Caf\xe9 2.bmp", "Caf\xe9 2.bmp"},
    };
    for (const Case& c : cases) {
        const fs::path panel = dir / "Aircraft" / "panel";
        fs::remove_all(dir / "Aircraft");
        fs::create_directories(panel);
        fs::copy_file(fs::path(ORVANE_TEST_BITMAPS_DIR) / "1000.bmp", panel / c.on_disk);
        std::ofstream(panel / "panel.cfg")
            << "[Window00]\nfile=" << c.named << "\ngauge00=Orvane!Airspeed, 0, 0\n";
        const WineResult r = run("", {"eval", "--panel-cfg", "Aircraft/panel/panel.cfg",
                                      "--bitmaps", ORVANE_TEST_BITMAPS_DIR});
        EXPECT_EQ(r.status, 0) << c.named << ": " << r.errors;
        EXPECT_NE(r.output.find("\"background\":\""), std::string::npos) << c.named;
    }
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
// A process id that no process has: a child's, once it has ended and been waited for.
pid_t gone_pid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// As the kernel's fs.protected_symlinks would, whatever it is set to here: in a world-writable
// sticky folder, a link is followed only when it is this user's or the folder owner's.
TEST_F(Failures, ALinkPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs the superuser to make";
    struct Case {
        const char* label;
        mode_t folder_mode; // the folder that holds the link
        uid_t folder_owner; // its owner
        uid_t link_owner;   // the link's
        bool to_folder;     // a link to the victim's folder, on the way to it
        bool refused;       // not followed
    } cases[] = {
        {"another user's link in a sticky shared folder", 01777, 0, 65534, false, true},
        {"another user's link to a folder, on the way", 01777, 0, 65534, true, true},
        {"this user's own link", 01777, 0, 0, false, false},
        {"the folder owner's link", 01777, 65534, 65534, false, false},
        {"a shared folder that is not sticky", 0777, 0, 65534, false, false},
        {"a sticky folder only its owner writes", 01755, 0, 65534, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string i = std::to_string(n++);
        const fs::path shared = dir / ("shared" + i);
        const fs::path victim = dir / ("victim" + i + ".png");
        std::ofstream(victim) << "secret";
        fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directory(shared);
        fs::path output = shared / "out.png";
        if (c.to_folder) {
            fs::create_directory_symlink(dir, shared / "way");
            ASSERT_EQ(::lchown((shared / "way").c_str(), c.link_owner, c.link_owner), 0);
            output = shared / "way" / victim.filename();
        } else {
            fs::create_symlink(victim, output);
            ASSERT_EQ(::lchown(output.c_str(), c.link_owner, c.link_owner), 0);
        }
        ASSERT_EQ(::chown(shared.c_str(), c.folder_owner, c.folder_owner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folder_mode), 0);
        const WineResult r = run("", render_to(output.string()));
        if (c.refused) {
            expect_one_line(r, "such a link is not followed", c.label);
            EXPECT_EQ(slurp(victim), "secret") << c.label;
        } else {
            EXPECT_EQ(r.status, 0) << c.label << ": " << r.errors;
            EXPECT_TRUE(slurp(victim).starts_with("\x89PNG")) << c.label;
        }
    }
}

// Temporary names carry the process id of the run that made them; a later run that writes
// into the same folder removes what runs that are gone left there, and nothing else.
TEST_F(Failures, LeftoversOfRunsThatAreGoneAreCleared) {
    const std::string gone = std::to_string(gone_pid());
    const std::string alive = std::to_string(::getpid());
    const bool root = ::geteuid() == 0;
    enum Kind { file, link, folder, others };
    struct Case {
        std::string name;
        Kind kind;
        bool removed;
    } cases[] = {
        {".orvane-" + gone + "-a1B2c3", file, true},
        {".orvane-" + alive + "-a1B2c3", file, false},    // its run still runs
        {".orvane-" + gone + "-a1B2c", file, false},      // not mkstemp's six letters
        {".orvane-a1B2c3", file, false},                  // no process id to tell by
        {".orvane-0" + gone + "-a1B2c3", file, false},    // no process id as written
        {".orvane-" + gone + "-a1B2c3.png", file, false}, // more after the letters
        {".orvane-" + gone + "-l1nk00", link, false},     // a link is none of ours
        {".orvane-" + gone + "-f0lder", folder, false},   // nor is a folder
        {".orvane-" + gone + "-0thers", others, !root},   // another user's (root only)
    };
    std::ofstream(dir / "target") << "kept";
    for (Case& c : cases) {
        const fs::path at = dir / c.name;
        if (c.kind == link) fs::create_symlink(dir / "target", at);
        if (c.kind == folder) fs::create_directory(at);
        if (c.kind == file || c.kind == others) std::ofstream(at) << "half a picture";
        if (c.kind == others) {
            if (!root) continue;
            ASSERT_EQ(::chown(at.c_str(), 65534, 65534), 0);
            c.removed = false;
        }
    }
    const WineResult r = run("", render_to("out.png"));
    ASSERT_EQ(r.status, 0) << r.errors;
    for (const Case& c : cases) {
        EXPECT_EQ(!fs::exists(fs::symlink_status(dir / c.name)), c.removed) << c.name;
    }
    EXPECT_EQ(slurp(dir / "target"), "kept");
}

// SIGKILL, which no handler can catch, leaves the temporary file under the run's own id; the
// next write in that folder takes it away.
TEST_F(Failures, WhatAKilledWriteLeftTheNextRunClears) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::chdir(dir.c_str());
        ::execl(ORVANE_TEST_PANEL, ORVANE_TEST_PANEL, "render", "--panel", "--scale", "4", "-o",
                "keep.png", "--bitmaps", ORVANE_TEST_BITMAPS_DIR, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    bool seen = false;
    int status = 0;
    while (!seen && ::waitpid(pid, &status, WNOHANG) == 0) {
        seen = !hidden_files().empty();
        if (!seen) ::usleep(200);
    }
    if (!seen) GTEST_SKIP() << "the write ended before it could be killed inside it";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    const std::vector<std::string> left = hidden_files();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].starts_with(".orvane-" + std::to_string(pid) + "-")) << left[0];
    const WineResult r = run("", render_to("keep.png"));
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(hidden_files().empty());
}

// Standard error is read as it comes and kept to its tail, however much a program writes
// (Wine under a user's WINEDEBUG=+relay), and the program is waited for, not the pipes a
// process it started still holds.
TEST_F(Failures, AProgramIsReadAsItRunsAndItsErrorsKeptToATail) {
    const WineResult r = run_program(
        {"sh", "-c",
         "echo 'stage: loading' >&2; head -c 50000000 /dev/zero | tr '\\0' x >&2; echo >&2; "
         "echo 'orvane-panel: the last word' >&2; echo 'stage: ending\r' >&2; sleep 600 & "
         "echo $!"},
        {});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.errors_cut);
    EXPECT_LE(r.errors.size(), 2 * error_tail_bytes);
    EXPECT_TRUE(r.errors.ends_with("orvane-panel: the last word\nstage: ending\r\n"));
    EXPECT_EQ(r.stage, "ending");
    EXPECT_EQ(r.said, "orvane-panel: the last word");
    EXPECT_TRUE(r.crash.empty());
    // The process it left behind, in its process group, was killed with it: gone, dead, or
    // with the kill on its way.
    std::ifstream status("/proc/" + std::to_string(std::atoi(r.output.c_str())) + "/status");
    bool killed = !status;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("State:") && line.find_first_of("ZX", 6) != std::string::npos)
            killed = true;
        if (line.starts_with("ShdPnd:") || line.starts_with("SigPnd:")) {
            if ((std::stoull(line.substr(7), nullptr, 16) >> (SIGKILL - 1)) & 1) killed = true;
        }
    }
    EXPECT_TRUE(killed) << r.output;
}

// Wine's word that a program met an exception nothing handled (its loader's own included)
// ends the run at once: the debugger it starts is not waited for, and goes with the
// program's process group.
TEST_F(Failures, WinesWordOfACrashEndsTheRun) {
    const WineResult r = run_program(
        {"sh", "-c",
         "echo 'stage: loading m.gau and running its entry point' >&2; echo 'wine: Unhandled "
         "page fault on read access to EF5F0020 at address 7BC2AFFB (thread 0024), starting "
         "debugger...' >&2; sleep 600 & echo $!; wait"},
        {});
    EXPECT_EQ(r.crash, "Unhandled page fault on read access to EF5F0020 at address 7BC2AFFB "
                       "(thread 0024)");
    EXPECT_EQ(r.stage, "loading m.gau and running its entry point");
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0); // stopped here, not ended from outside
}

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
         (win32 / "host" / windows_host_name).string() +
             " stopped after 4 s (--time-limit) on module broken_endless_init.gau: it was still "
             "running the init routine of broken_endless_init.gau"},
        {"../wide.gau", "../wide.gau is not a 32-bit Windows DLL (a 64-bit one)"},
        {"../program.gau", "../program.gau is not a 32-bit Windows DLL (a program, not a library)"},
    };
    for (const Case& c : cases) {
        const std::string module = c.module;
        const std::string in = module.starts_with("../") ? (dir / "sub").string() : broken.string();
        fs::create_directories(dir / "sub");
        // list reads the records alone; eval runs the init routine first, as loading does.
        const bool hangs = module == "broken_endless_init.gau";
        std::vector<std::string> args = {"list", "--module", module};
        if (hangs) args = {"eval", "Broken", "--module", module};
        const WineResult r = panel("cd '" + in + "' &&", args, hangs ? "4" : "120");
        EXPECT_EQ(r.status, 2) << module;
        EXPECT_EQ(r.errors, "orvane-panel: " + c.says + "\n") << module;
    }
}

// A routine of the module that faults: one line naming the routine, the gauge and the stage,
// what was read before the fault kept (printed, or drawn), status 1; 2 when nothing was read.
TEST_F(RefusedModules, AFaultingRoutineIsNamedWithItsGaugeAndStage) {
    const fs::path broken = win32 / "host" / "broken";
    struct Case {
        std::vector<std::string> args; // after the command, in the broken-module folder
        int status;
        std::string says; // the line after "orvane-panel: ", up to the fault's address
        int cycles_kept;  // the report's "cycles", or -1 for no report
    } cases[] = {
        {{"eval", "Broken", "--module", "broken_fault_init.gau"},
         2,
         "module broken_fault_init.gau: its init routine faulted during init: an access "
         "violation writing 0x00000000",
         -1},
        {{"eval", "Broken", "--module", "broken_fault_query.gau", "--cycles", "3"},
         1,
         "module broken_fault_query.gau: the query routine of 'Broken' faulted during a gauge's "
         "lifecycle (opening 'Broken'): an access violation writing 0x00000000",
         0},
        {{"eval", "Broken", "--module", "broken_fault_callback.gau", "--cycles", "5"},
         1,
         "module broken_fault_callback.gau: the gauge callback of 'Broken' faulted during a "
         "callback (panel cycle 3 of 'Broken'): an access violation writing 0x00000000",
         2},
        {{"eval", "--panel", "--module", "broken_fault_deinit.gau", "--cycles", "4"},
         1,
         "module broken_fault_deinit.gau: its deinit routine faulted during deinit: an access "
         "violation writing 0x00000000",
         4},
        // list reads the records alone: no routine runs.
        {{"list", "--module", "broken_fault_deinit.gau"}, 0, "", -1},
        {{"list", "--module", "broken_unknown_kind.gau"},
         2,
         "refused module broken_unknown_kind.gau: gauge slot 0 ('Broken'): the element at depth 1 "
         "is of kind 9, which this host does not know",
         -1},
    };
    for (const Case& c : cases) {
        const std::string label = c.args[0] + " " + c.args[c.args.size() > 3 ? 3 : 2];
        const WineResult r = panel("cd '" + broken.string() + "' &&", c.args);
        EXPECT_EQ(r.status, c.status) << label << ": " << r.errors;
        if (c.says.empty()) {
            EXPECT_EQ(r.errors, "") << label;
        } else {
            EXPECT_TRUE(r.errors.starts_with("orvane-panel: " + c.says))
                << label << ": " << r.errors;
            EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << label;
        }
        if (c.cycles_kept < 0) continue;
        const auto report = nlohmann::json::parse(r.output);
        const auto& gauge = c.args[1] == "--panel" ? report.at("gauges").at(0) : report;
        EXPECT_EQ(gauge.at("cycles"), c.cycles_kept) << label;
        EXPECT_EQ(gauge.at("elements").size(), c.cycles_kept == 0 ? 0u : 2u) << label;
    }
    // A sound module on a machine without a sound device: the call that failed is named.
    const WineResult sound = panel("cd '" + broken.string() + "' &&",
                                   {"eval", "Broken", "--module", "broken_needs_sound.gau"});
    if (sound.status == 0) {
        std::cout << "[ NOTE ] this machine gives modules a sound device: no call to name\n";
    } else {
        EXPECT_EQ(sound.status, 1) << sound.errors;
        EXPECT_TRUE(sound.errors.starts_with("orvane-panel: module broken_needs_sound.gau: the "
                                             "gauge callback of 'Broken' faulted during a "
                                             "callback (panel cycle 1 of 'Broken')"))
            << sound.errors;
        EXPECT_NE(sound.errors.find("; before it, DirectSoundCreate failed with 0x"),
                  std::string::npos)
            << sound.errors;
        EXPECT_TRUE(sound.errors.ends_with(": this machine gives the module no sound device\n"))
            << sound.errors;
    }
    // render draws what was read before the fault, and says so the same way.
    const WineResult r = panel("cd '" + broken.string() + "' &&",
                               {"render", "Broken", "--module", "broken_fault_callback.gau",
                                "--cycles", "5", "-o", (dir / "faulted.png").string()});
    EXPECT_EQ(r.status, 1) << r.errors;
    EXPECT_TRUE(r.errors.starts_with("orvane-panel: module broken_fault_callback.gau: the gauge "
                                     "callback of 'Broken' faulted"))
        << r.errors;
    EXPECT_TRUE(fs::is_regular_file(dir / "faulted.png"));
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

// A module whose export directory points far outside it crashes Wine's own loader: the
// Windows host's own filter of unhandled faults, or else Wine's word that it starts its
// debugger, ends the run, which is named as a fault at once (not waited out to the time
// limit as a module "still loading").
TEST_F(RefusedModules, ALoaderCrashIsNamedAsOne) {
    std::string bytes = slurp(win32 / "Orvane.gau");
    const std::size_t pe = static_cast<unsigned char>(bytes[0x3c]) |
                           static_cast<std::size_t>(static_cast<unsigned char>(bytes[0x3d])) << 8;
    const std::size_t exports = pe + 24 + 96; // the first data directory: the exports
    for (std::size_t i = 0; i < 4; ++i)
        bytes[exports + i] = static_cast<char>((0x7fff0000u >> (8 * i)) & 0xff);
    std::ofstream(dir / "wild_exports.gau", std::ios::binary) << bytes;
    const WineResult r = panel("", {"list", "--module", "wild_exports.gau"}, "300");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    EXPECT_EQ(r.errors.find("stopped after"), std::string::npos) << r.errors;
    // Named as the loader's crash on the module (the host's filter), or as the helper's
    // crash while loading it (Wine's word), never as a fault of the module's own thread.
    const bool named =
        r.errors.find("Windows' loader crashed while loading wild_exports.gau") !=
            std::string::npos ||
        r.errors.find(" crashed on module wild_exports.gau while loading wild_exports.gau") !=
            std::string::npos;
    EXPECT_TRUE(named) << r.errors;
}

// Only the build's own helper runs: not one dropped beside the module, nor in a host/ folder
// there.
TEST_F(RefusedModules, AHelperBesideTheModuleIsNotRun) {
    fs::create_directories(dir / "host");
    fs::copy_file(win32 / "Orvane.gau", dir / "Orvane.gau");
    for (const fs::path& planted : {dir / windows_host_name, dir / "host" / windows_host_name}) {
        std::ofstream(planted) << "MZ planted";
        fs::permissions(planted, fs::perms::owner_all);
    }
    const WineResult r = panel("", {"list", "--module", "Orvane.gau"});
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.output.find("Right Fuel Quantity"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "wineprefix")); // no Wine run from here
}

// render --module's folder of dumped bitmaps, and the folder of links through which Wine
// reaches a name it cannot show, carry the run's process id; a later run clears what runs
// that are gone left in the temporary folder, and nothing else.
TEST_F(RefusedModules, LeftoverFoldersOfRunsThatAreGoneAreCleared) {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string gone = std::to_string(dead);
    const std::string alive = std::to_string(::getpid());
    const fs::path tmp = dir / "tmp";
    struct Case {
        std::string folder;             // in the temporary folder
        std::vector<std::string> files; // in it: NAME, or @NAME for a link
        bool removed;
    } cases[] = {
        {"orvane-bitmaps-" + gone + "-Ab12Cd", {"1000.bmp", "1001.bmp"}, true},
        {"orvane-bitmaps-" + gone + "-Ef34Gh", {}, true},
        {"orvane-bitmaps-" + alive + "-Ab12Cd", {"1000.bmp"}, false}, // its run still runs
        {"orvane-bitmaps-" + gone + "-Ij56Kl", {"1000.bmp", "notes.txt"}, false}, // not ours
        {"orvane-bitmaps-" + gone + "-Mn78Op", {"@1000.bmp"}, false}, // a link: not ours
        {"orvane-wine-" + gone + "-Ab12Cd", {"@folder"}, true},
        {"orvane-wine-" + gone + "-Ef34Gh", {"@file.gau"}, true},
        {"orvane-wine-" + gone + "-Ij56Kl", {"@folder", "@file"}, false}, // one link a folder
        {"orvane-wine-" + gone + "-Mn78Op", {"folder"}, false},           // not a link
    };
    for (const Case& c : cases) {
        fs::create_directories(tmp / c.folder);
        for (const std::string& f : c.files) {
            if (f.starts_with("@"))
                fs::create_symlink(dir, tmp / c.folder / f.substr(1));
            else
                std::ofstream(tmp / c.folder / f) << "BM";
        }
    }
    // A module under a name Wine cannot show, so that both kinds of folder are made.
    fs::copy_file(win32 / "Orvane.gau", dir / "tab\there.gau");
    const WineResult r =
        panel("TMPDIR='" + tmp.string() + "' && export TMPDIR &&",
              {"render", "Airspeed", "--module", "tab\there.gau", "-o", "out.png"});
    ASSERT_EQ(r.status, 0) << r.errors;
    for (const Case& c : cases) EXPECT_EQ(!fs::exists(tmp / c.folder), c.removed) << c.folder;
    EXPECT_TRUE(fs::is_directory(dir)); // no link was followed into it
    for (const auto& e : fs::directory_iterator(tmp)) {
        const std::string name = e.path().filename().string();
        EXPECT_FALSE(name.starts_with("orvane-") &&
                     name.find("-" + alive + "-") == std::string::npos &&
                     name.find("-" + gone + "-") == std::string::npos)
            << "this run left " << name;
    }
}

// Any byte but NUL in a folder's or the module's own name: names Wine cannot show as Windows
// names reach it through a link.
TEST_F(RefusedModules, AModuleUnderAnyPathLoads) {
    struct Case {
        const char* folder; // under the scratch folder
        const char* file;   // the module's name
    } cases[] = {
        {"Cockpit ünï 飛行機 ☂", "Orvane ñ.gau"}, {"line\nbreak", "Orvane.gau"},
        {"Caf\xe9 (Latin-1)", "Orvane.gau"},      {"what?*:<>|\\", "Orvane.gau"},
        {"plain", "tab\there \xff.gau"},
    };
    for (const Case& c : cases) {
        const fs::path folder = dir / c.folder;
        fs::create_directories(folder);
        fs::copy_file(win32 / "Orvane.gau", folder / c.file);
        const WineResult r = panel("", {"list", "--module", (folder / c.file).string()});
        ASSERT_EQ(r.status, 0) << c.folder << ": " << r.errors;
        EXPECT_NE(r.output.find("Right Fuel Quantity"), std::string::npos) << r.output;
    }
    EXPECT_TRUE(hidden_files().empty());
}

// A copy of the module whose init routine never returns, under a name of its own.
class HelperProcesses : public RefusedModules {
  protected:
    fs::path endless(const std::string& name) {
        const fs::path copy = dir / (name + ".gau");
        fs::copy_file(win32 / "host" / "broken" / "broken_endless_init.gau", copy,
                      fs::copy_options::overwrite_existing);
        return copy;
    }

    // orvane-panel eval on `module`, started without waiting; its standard error to `err`.
    // The time limit bounds a helper that a signal from outside does not end (Wine hands a
    // SIGINT to a console handler, which waits for the loader lock the endless init holds).
    pid_t start(const fs::path& module, const fs::path& err) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("ORVANE_WIN32_DIR", win32.c_str(), 1);
            const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDERR_FILENO);
            ::execl(ORVANE_TEST_PANEL, ORVANE_TEST_PANEL, "eval", "Airspeed", "--module",
                    module.c_str(), "--time-limit", "120", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }

    // The Windows helpers running on `module`, by process id.
    static std::vector<pid_t> helpers_on(const fs::path& module) {
        std::vector<pid_t> out;
        // The scratch folder's name too: other test programs may run the same names at once.
        const std::string folder = module.parent_path().filename().string();
        const std::string name = module.filename().string();
        std::error_code ec;
        for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
            const fs::directory_entry& e = *it;
            const std::string id = e.path().filename().string();
            if (id.find_first_not_of("0123456789") != std::string::npos) continue;
            // Read with read(2): a process may end while it is read, and the stream library
            // throws on that error.
            const int fd = ::open((e.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            std::string cmdline(4096, '\0');
            const ssize_t n = ::read(fd, cmdline.data(), cmdline.size());
            ::close(fd);
            cmdline.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            if (cmdline.find(windows_host_name) != std::string::npos &&
                cmdline.find(folder) != std::string::npos &&
                cmdline.find(name) != std::string::npos)
                out.push_back(std::stoi(id));
        }
        return out;
    }

    // The processor time `pid` has spent in user mode, in seconds (0 when it is gone).
    static double busy_s(pid_t pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string stat;
        std::getline(in, stat);
        const std::size_t name_end = stat.rfind(')'); // the name may hold spaces
        if (name_end == std::string::npos) return 0.0;
        std::istringstream fields(stat.substr(name_end + 2));
        std::string field;
        for (int i = 3; i < 14 && fields >> field; ++i) { // fields 3 to 13
        }
        unsigned long long ticks = 0;
        fields >> ticks; // field 14, utime
        return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    // Waits, up to `bound_s`, until `done` holds; whether it did.
    static bool within(int bound_s, const std::function<bool()>& done) {
        for (int i = 0; i < bound_s * 20; ++i) {
            if (done()) return true;
            ::usleep(50000);
        }
        return done();
    }
};

// However the host ends, by a signal to its own id alone (a script's time-out) or by
// SIGKILL, the Windows helper and its Wine processes end with it.
TEST_F(HelperProcesses, NoneOutlivesTheHost) {
    for (const int signal : {SIGTERM, SIGHUP, SIGKILL}) {
        const fs::path module = endless("endless-" + std::to_string(signal));
        const pid_t host = start(module, dir / "err.txt");
        ASSERT_TRUE(within(120, [&] { return !helpers_on(module).empty(); })) << signal;
        ::kill(host, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(host, &status, 0), host);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        const bool ended = within(30, [&] { return helpers_on(module).empty(); });
        EXPECT_TRUE(ended) << strsignal(signal) << ": the helper outlived the host";
        for (const pid_t left : helpers_on(module)) ::kill(left, SIGKILL);
    }
}

// A helper ended from outside says so in one line, not in the report reader's words.
TEST_F(HelperProcesses, AHelperEndedFromOutsideIsNamed) {
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        const fs::path module = endless("ended-" + std::to_string(signal));
        const pid_t host = start(module, dir / "err.txt");
        std::vector<pid_t> helpers;
        // Inside the module's endless init (busy), past Wine's start, where Wine's own
        // handling of an early Ctrl-C could hold the process for a long while.
        ASSERT_TRUE(within(120, [&] {
            helpers = helpers_on(module);
            for (const pid_t h : helpers) {
                if (busy_s(h) >= 0.3) return true;
            }
            return false;
        }));
        for (const pid_t h : helpers) ::kill(h, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(host, &status, 0), host);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << signal;
        const std::string err = slurp(dir / "err.txt");
        const std::string helper = (win32 / "host" / windows_host_name).string();
        EXPECT_TRUE(err.starts_with("orvane-panel: " + helper + " ")) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.find("json"), std::string::npos) << err;
    }
}

// render --module dumps the module's bitmaps into a folder of the temporary folder: a
// signal while the Windows host fills it removes the folder and ends the Windows host.
TEST_F(HelperProcesses, AnInterruptedRenderLeavesNoBitmapsFolder) {
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    std::vector<std::string> missed;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const fs::path module = dir / ("render-" + std::to_string(signal) + ".gau");
        fs::copy_file(win32 / "Orvane.gau", module);
        const pid_t host = ::fork();
        if (host == 0) {
            ::setenv("ORVANE_WIN32_DIR", win32.c_str(), 1);
            ::setenv("TMPDIR", tmp.c_str(), 1);
            ::chdir(dir.c_str());
            ::execl(ORVANE_TEST_PANEL, ORVANE_TEST_PANEL, "render", "Airspeed", "--module",
                    module.c_str(), "-o", "out.png", "--time-limit", "600",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(host, 0);
        const auto dumping = [&] {
            for (const auto& e : fs::directory_iterator(tmp)) {
                if (e.path().filename().string().starts_with("orvane-bitmaps-")) return true;
            }
            return false;
        };
        int status = 0;
        bool seen = false;
        while (!seen && ::waitpid(host, &status, WNOHANG) == 0) {
            seen = dumping() && !helpers_on(module).empty();
            if (!seen) ::usleep(500);
        }
        if (!seen) {
            missed.push_back(strsignal(signal));
            continue;
        }
        ::kill(host, SIGSTOP);
        ::kill(host, signal);
        ::kill(host, SIGCONT);
        ASSERT_EQ(::waitpid(host, &status, 0), host);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
        for (const auto& e : fs::directory_iterator(tmp)) { // Wine keeps a wine-XXXXXX of its own
            if (e.path().filename().string().starts_with("orvane-"))
                ADD_FAILURE() << strsignal(signal) << ": left " << e.path().filename();
        }
        EXPECT_TRUE(within(30, [&] { return helpers_on(module).empty(); })) << strsignal(signal);
        EXPECT_FALSE(fs::exists(dir / "out.png"));
    }
    if (!missed.empty())
        GTEST_SKIP() << "the bitmaps were dumped before " << missed.size()
                     << " signal(s) could be sent";
}

// A prefix of its own, a copy of the build's made of hard links, that no Wine server serves
// yet: a cold prefix, as after a boot or a long pause.
class ColdPrefix : public HelperProcesses {
  protected:
    fs::path prefix;

    void SetUp() override {
        HelperProcesses::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prefix = fresh_prefix("prefix");
        if (prefix.empty()) GTEST_SKIP() << "the build's prefix cannot be linked into " << dir;
    }
    void TearDown() override {
        for (const fs::path& p : made) stop_server(p);
        Failures::TearDown();
    }

    // A new cold copy of the build's prefix, or "" when it cannot be made.
    fs::path fresh_prefix(const std::string& name) {
        const fs::path copy = dir / name;
        const WineResult r =
            run_program({"cp", "-al", (win32 / "wineprefix").string(), copy.string()}, {});
        if (r.status != 0) return {};
        made.push_back(copy);
        return copy;
    }

    // Ends what a test left running in `p`: a server left to serve a next program. The
    // prefix is set over any this program has (the build's, from the scripts), which it must
    // leave alone: other tests run there meanwhile.
    static void stop_server(const fs::path& p) {
        if (wine_server_of(p))
            run_program({"env", "WINEPREFIX=" + p.string(), "wineserver", "-k"}, {});
    }

    // The Wine processes of `p` still running (not dead ones yet to be reaped): its server,
    // and every other process whose environment names it but the host itself.
    static std::vector<std::string> wine_processes(const fs::path& p) {
        std::vector<std::string> out;
        const std::optional<pid_t> server = wine_server_of(p);
        if (server) out.push_back("the server " + std::to_string(*server));
        const std::string wanted = "WINEPREFIX=" + p.string();
        const fs::path host = fs::canonical(ORVANE_TEST_PANEL);
        std::error_code ec;
        for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
            const std::string id = it->path().filename().string();
            if (id.find_first_not_of("0123456789") != std::string::npos) continue;
            if (server && id == std::to_string(*server)) continue;
            std::error_code gone;
            if (fs::read_symlink(it->path() / "exe", gone) == host) continue;
            const std::string stat = read_proc(it->path() / "stat");
            const std::size_t name_end = stat.rfind(')');
            if (name_end == std::string::npos || stat.size() < name_end + 3 ||
                stat[name_end + 2] == 'Z' || stat[name_end + 2] == 'X')
                continue;
            const std::string env = read_proc(it->path() / "environ");
            if (env.find(wanted + '\0') == 0 || env.find('\0' + wanted + '\0') != std::string::npos)
                out.push_back(id + " " + stat.substr(0, name_end + 1));
        }
        return out;
    }

    // A file of /proc, read with read(2) (a process may end while it is read).
    static std::string read_proc(const fs::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return {};
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return out;
    }

    std::vector<fs::path> made; // the prefixes made, their servers ended at the end
};

// The first run in a cold prefix starts Wine's server and services itself, given nothing of
// the run's own, so that it neither hangs on a service holding its output nor leaves Wine
// waiting for services it killed.
TEST_F(ColdPrefix, TheFirstRunStartsWine) {
    const WineResult r = panel("WINEPREFIX='" + prefix.string() + "' && export WINEPREFIX &&",
                               {"list", "--module", (win32 / "Orvane.gau").string()});
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_NE(r.output.find("Right Fuel Quantity"), std::string::npos) << r.output;
    EXPECT_TRUE(wine_server_of(prefix)) << "the server is left to serve the next run";
}

// A run ended by a TERM to its process group (a terminal's Ctrl-C, a script's time-out) at
// any point of Wine's start in a cold prefix stops all it started: the helper's process
// group, and the server and services it started for the prefix.
TEST_F(ColdPrefix, EndedAnywhereInWinesStartItLeavesNoWineProcess) {
    struct Point {
        const char* label;
        std::function<bool(const fs::path& prefix, const fs::path& module)> reached;
    } points[] = {
        {"the server started, nothing else yet",
         [](const fs::path& p, const fs::path&) {
             return wine_server_of(p) && wine_processes(p).size() == 1;
         }},
        {"Wine's first program and services starting",
         [](const fs::path& p, const fs::path& m) {
             return wine_processes(p).size() > 1 && helpers_on(m).empty();
         }},
        {"the helper running",
         [](const fs::path&, const fs::path& m) { return !helpers_on(m).empty(); }},
    };
    std::vector<std::string> missed;
    int n = 0;
    for (const Point& point : points) {
        const std::string i = std::to_string(n++);
        const fs::path cold = fresh_prefix("cold" + i);
        ASSERT_FALSE(cold.empty());
        const fs::path module = endless("cold-start-" + i);
        const pid_t host = ::fork();
        if (host == 0) {
            ::setpgid(0, 0);
            ::setenv("ORVANE_WIN32_DIR", win32.c_str(), 1);
            ::setenv("WINEPREFIX", cold.c_str(), 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execl(ORVANE_TEST_PANEL, ORVANE_TEST_PANEL, "eval", "Airspeed", "--module",
                    module.c_str(), "--time-limit", "120", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(host, 0);
        ::setpgid(host, host);
        int status = 0;
        bool seen = false;
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(wine_start_s());
        while (!seen && ::waitpid(host, &status, WNOHANG) == 0 &&
               std::chrono::steady_clock::now() < bound) {
            seen = point.reached(cold, module);
            if (!seen) ::usleep(1000);
        }
        ::kill(-host, SIGTERM);
        ::waitpid(host, &status, 0);
        if (!seen) {
            missed.push_back(point.label);
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << point.label;
        // The host waited for the server's stop; its services end as it stops them.
        std::vector<std::string> left = wine_processes(cold);
        for (int waited = 0; !left.empty() && waited < stop_wait_ms; waited += 50) {
            ::usleep(50000);
            left = wine_processes(cold);
        }
        for (const std::string& l : left) ADD_FAILURE() << point.label << ": left " << l;
    }
    if (!missed.empty()) {
        std::string all;
        for (const std::string& m : missed) all += (all.empty() ? "" : "; ") + m;
        GTEST_SKIP() << "not caught: " << all;
    }
}

// A Wine server that answers no program (here: stopped) is named, with the command that
// ends it, when the helper never got to announce a step.
TEST_F(ColdPrefix, AStuckServerIsNamedWithTheCommandThatEndsIt) {
    const pid_t server = ::fork();
    if (server == 0) {
        ::setenv("WINEPREFIX", prefix.c_str(), 1);
        const int null = ::open("/dev/null", O_RDWR);
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
        ::execlp("wineserver", "wineserver", "-f", "-p", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(server, 0);
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(wine_start_s());
    // The server as first found: a second look through /proc, with other tests' processes
    // coming and going, could miss it.
    std::optional<pid_t> running;
    while (!(running = wine_server_of(prefix)) && std::chrono::steady_clock::now() < bound)
        ::usleep(1000);
    ASSERT_TRUE(running);
    ::kill(*running, SIGSTOP);
    const WineResult r = panel("WINEPREFIX='" + prefix.string() + "' && export WINEPREFIX &&",
                               {"list", "--module", (win32 / "Orvane.gau").string()}, "4");
    ::kill(*running, SIGKILL);
    ::kill(*running, SIGCONT);
    ::waitpid(server, nullptr, 0);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.errors.find(
                  "stopped after 4 s (--time-limit) on module " + (win32 / "Orvane.gau").string() +
                  ": it was still starting; the Wine server of the prefix " + prefix.string() +
                  " (process " + std::to_string(*running) + ") may be stuck; `WINEPREFIX='" +
                  prefix.string() + "' wineserver -k` ends it\n"),
              std::string::npos)
        << r.errors;
}

// Wine that cannot reserve its address space gives the reason, not only its status.
TEST_F(RefusedModules, WineThatCannotStartSaysWhy) {
    if (sanitized_build) GTEST_SKIP() << "a sanitized program cannot run under ulimit -v";
    const WineResult r =
        panel("ulimit -v 300000 &&", {"list", "--module", (win32 / "Orvane.gau").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.errors.starts_with("orvane-panel: Wine could not start " +
                                     (win32 / "host" / windows_host_name).string()))
        << r.errors;
    EXPECT_NE(r.errors.find("(ulimit -v)"), std::string::npos) << r.errors;
}

} // namespace
