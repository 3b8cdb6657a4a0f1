// Orvane host tests: two orvane-panel edits of one panel.cfg started together: the second
// applies on top of the first, or is refused with its line; no edit is lost while its
// command says it succeeded.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/cli/edit_lock.h"
#include "host/core/text.h"
#include "host/panel/panel_config.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

class PanelEditRace : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("orvane-race-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    // orvane-panel with `args`, started and left running; its standard error goes to `err`.
    static pid_t start(const std::vector<std::string>& args, const fs::path& err) {
        std::vector<std::string> all = {ORVANE_TEST_PANEL};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0 ? pid : -1;
    }

    static int finish(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

const std::string two_gauges = "[Window00]\r\n"
                               "size_mm=640,480\r\n"
                               "gauge00=Orvane!Airspeed, 10, 10\r\n"
                               "gauge01=Orvane!Clock, 100, 10\r\n";

TEST_F(PanelEditRace, TwoPlacesStartedTogetherBothLand) {
    const fs::path cfg = dir / "panel.cfg";
    for (int pair = 0; pair < 100; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        write(cfg, two_gauges);
        const pid_t a =
            start({"place", "--panel-cfg", cfg.string(), "gauge00", "5,6"}, dir / "a.err");
        const pid_t b =
            start({"place", "--panel-cfg", cfg.string(), "gauge01", "7,8"}, dir / "b.err");
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        const int sa = finish(a), sb = finish(b);
        const std::string bytes = slurp(cfg);
        const std::string ea = slurp(dir / "a.err"), eb = slurp(dir / "b.err");
        // Each edit is in the file as the reader reads it, or its command failed with one
        // line saying why.
        const PanelConfig read = parse_panel_config(bytes, "panel.cfg");
        ASSERT_NE(read.window(0), nullptr);
        ASSERT_EQ(read.window(0)->gauges.size(), 2u) << bytes;
        const auto landed = [&](int status, const std::string& err, std::size_t gauge, int x,
                                int y) {
            const PanelGauge& g = read.window(0)->gauges[gauge];
            if (status == 0) {
                EXPECT_EQ(std::pair(g.x, g.y), std::pair(x, y)) << bytes;
                EXPECT_EQ(err, "");
            } else {
                EXPECT_EQ(status, 2) << err;
                EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            }
        };
        landed(sa, ea, 0, 5, 6);
        landed(sb, eb, 1, 7, 8);
        EXPECT_TRUE(sa == 0 || sb == 0) << ea << eb;
        EXPECT_TRUE(bytes.starts_with("[Window00]\r\nsize_mm=640,480\r\n")) << bytes;
    }
    // No temporary file is left beside it.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// An edit waits for the lock another holds, then applies on top of what that one wrote:
// here the holder is this test, which writes the file while holding it.
TEST_F(PanelEditRace, AnEditWaitsForTheLockAndReadsWhatTheHolderWrote) {
    const fs::path cfg = dir / "panel.cfg";
    write(cfg, two_gauges);
    const int held = ::open(cfg.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const pid_t edit =
        start({"place", "--panel-cfg", cfg.string(), "gauge01", "7,8"}, dir / "edit.err");
    ASSERT_GT(edit, 0);
    // While the edit waits, the file gets another line (written in place, as the lock's
    // holder may); the edit must read it after the lock is given up.
    std::string with_third = two_gauges + "gauge02=Orvane!VOR1, 200, 10\r\n";
    {
        std::ofstream out(cfg, std::ios::binary | std::ios::trunc);
        out << with_third;
    }
    ::usleep(100000);
    ::close(held);
    EXPECT_EQ(finish(edit), 0) << slurp(dir / "edit.err");
    const std::string bytes = slurp(cfg);
    EXPECT_NE(bytes.find("gauge01=Orvane!Clock, 7, 8\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("gauge02=Orvane!VOR1, 200, 10\r\n"), std::string::npos) << bytes;
}

} // namespace

namespace {

using orvane::host::EditLock;

// A program that takes no lock changes the file between the read and the write: the check
// sees another file, other bytes of the same size and time, and a file given back as it was.
TEST_F(PanelEditRace, TheCheckBeforeTheWriteSeesAnyChange) {
    const fs::path cfg = dir / "panel.cfg";
    write(cfg, two_gauges);
    EditLock lock(cfg, "panel configuration");
    EXPECT_TRUE(lock.locked());
    EXPECT_EQ(lock.read(1 << 20), two_gauges);
    EXPECT_FALSE(lock.changed());

    // The same size and modification time, one byte other.
    struct stat before {};
    ASSERT_EQ(::stat(cfg.c_str(), &before), 0);
    std::string other = two_gauges;
    other[other.find("10, 10")] = '2';
    {
        std::fstream out(cfg, std::ios::binary | std::ios::in | std::ios::out);
        out << other;
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, cfg.c_str(), times, 0), 0);
    EXPECT_TRUE(lock.changed());
    EXPECT_EQ(lock.read(1 << 20), other);
    EXPECT_FALSE(lock.changed());

    // Replaced by another file with the same bytes: another inode.
    write(dir / "new.cfg", other);
    fs::rename(dir / "new.cfg", cfg);
    EXPECT_TRUE(lock.changed());
    EXPECT_EQ(lock.read(1 << 20), other); // the file the name holds now, locked again
    EXPECT_FALSE(lock.changed());
}

// Another holder keeps the lock: the edit gives up with one line, after its wait.
TEST_F(PanelEditRace, ALockHeldTooLongIsNamed) {
    const fs::path cfg = dir / "panel.cfg";
    write(cfg, two_gauges);
    const int held = ::open(cfg.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    try {
        EditLock lock(cfg, "panel configuration", std::chrono::milliseconds(50));
        ADD_FAILURE() << "the lock was taken twice";
    } catch (const orvane::host::HostError& e) {
        EXPECT_NE(std::string(e.what()).find("is being edited by another program"),
                  std::string::npos)
            << e.what();
    }
    ::close(held);
    EditLock lock(cfg, "panel configuration", std::chrono::milliseconds(50));
    EXPECT_TRUE(lock.locked());
}

} // namespace

namespace {

// orvane-panel with `args` run to its end: status, standard output and standard error.
struct Ran {
    int status = 0;
    std::string out, err;
};

class PanelEditCycle : public PanelEditRace {
  protected:
    Ran run(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"sh", "-c", "exec \"$@\" >\"$0/out\" 2>\"$0/err\"",
                                        dir.string(), ORVANE_TEST_PANEL};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv.data(), environ) != 0)
            return {-1, "", ""};
        return {finish(pid), slurp(dir / "out"), slurp(dir / "err")};
    }
};

// The edits of a file the reader finds no window in name why, as eval does; an edit with
// nothing to change leaves the file as it was; an edit that would split a hard link is
// refused; a file that holds a NUL is named as eval names it.
TEST_F(PanelEditCycle, EachFileTheEditCannotMakeIsNamedAndLeftAsItWas) {
    const fs::path cfg = dir / "panel.cfg";
    const std::string path = cfg.string();
    struct Case {
        const char* name;              // what the file is
        std::string bytes;             // the file
        std::vector<std::string> args; // the command, before --panel-cfg
        int status;                    // its exit status
        std::string said;              // what it says on standard output or error, in part
    };
    const Case cases[] = {
        {"CR alone",
         "[Window00]\rgauge00=Orvane!Clock, 1, 1\r",
         {"place", "gauge00", "1,1"},
         2,
         path + ":1: the line ends here are CR alone"},
        {"CR alone, a window added",
         "[Window00]\rgauge00=Orvane!Clock, 1, 1\r",
         {"add-window", "Engine"},
         2,
         path + ":1: the line ends here are CR alone"},
        {"alias only",
         "[fltsim]\r\nalias=..\\Other\\panel\r\n",
         {"place", "gauge00", "1,1"},
         2,
         path + ":2: alias= hands this panel to '..\\Other\\panel'"},
        {"NUL",
         std::string("[Window00]\r\n\0\r\n", 15),
         {"place", "gauge00", "1,1"},
         2,
         path + ": NUL byte at line 2"},
        {"nothing to shift",
         two_gauges,
         {"shift", "0,0", "gauge00", "gauge01"},
         0,
         path + ": nothing to change\n"},
        {"nothing to place",
         two_gauges,
         {"place", "gauge01", "100,10"},
         0,
         path + ": nothing to change\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(cfg, c.bytes);
        struct stat before {};
        ASSERT_EQ(::stat(cfg.c_str(), &before), 0);
        std::vector<std::string> args = c.args;
        args.insert(args.begin() + 1, {"--panel-cfg", path});
        const Ran r = run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
        EXPECT_EQ(slurp(cfg), c.bytes);
        struct stat after {};
        ASSERT_EQ(::stat(cfg.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    }

    // A hard link: refused, both names keep the same bytes.
    write(cfg, two_gauges);
    fs::create_hard_link(cfg, dir / "other.cfg");
    const Ran linked = run({"place", "--panel-cfg", path, "gauge00", "1,1"});
    EXPECT_EQ(linked.status, 2);
    EXPECT_NE(linked.err.find("has 2 names (hard links)"), std::string::npos) << linked.err;
    EXPECT_EQ(slurp(cfg), two_gauges);
    EXPECT_EQ(fs::hard_link_count(cfg), 2u);
    // Written elsewhere, it is made.
    const Ran elsewhere =
        run({"place", "--panel-cfg", path, "-o", (dir / "new.cfg").string(), "gauge00", "1,1"});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    fs::remove(dir / "other.cfg");

    // A folder this user cannot write: named (root writes every folder).
    if (::geteuid() != 0) {
        fs::create_directories(dir / "shut");
        write(dir / "shut" / "panel.cfg", two_gauges);
        fs::permissions(dir / "shut", fs::perms::owner_read | fs::perms::owner_exec);
        const Ran shut =
            run({"place", "--panel-cfg", (dir / "shut" / "panel.cfg").string(), "gauge00", "1,1"});
        fs::permissions(dir / "shut", fs::perms::owner_all);
        EXPECT_EQ(shut.status, 2);
        EXPECT_NE(shut.err.find("its folder " + (dir / "shut").string() + " does not let"),
                  std::string::npos)
            << shut.err;
    }
}

} // namespace

namespace {

// Terminal control bytes of a panel.cfg reach no terminal: each edit's lines and the adopt
// list show them as \x1B, as the problem messages do.
TEST_F(PanelEditCycle, EveryEchoOfTheFileIsEscaped) {
    const fs::path cfg = dir / "panel.cfg";
    const std::string path = cfg.string();
    write(cfg, "[Window00]\r\n"
               "gauge00=Orvane!Airspeed, 10, 10 // \x1B[31mred\x07\b\r\n"
               "gauge01=Cessna\x1B]0\x07!Airspeed, 100, 10, 64, 64\r\n");
    const Ran placed = run({"place", "--panel-cfg", path, "gauge00", "5,6"});
    EXPECT_EQ(placed.status, 0) << placed.err;
    EXPECT_EQ(placed.out, path + ":2: gauge00=Orvane!Airspeed, 5, 6 // \\x1B[31mred\\x07\\x08\n");
    const Ran listed = run({"adopt", "--panel-cfg", path});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("gauge01 Cessna\\x1B]0\\x07!Airspeed -> Orvane!"), std::string::npos)
        << listed.out;
    const Ran adopted = run({"adopt", "--panel-cfg", path, "all"});
    EXPECT_EQ(adopted.status, 0) << adopted.err;
    for (const Ran& r : {placed, listed, adopted}) {
        EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << r.err;
    }
}

} // namespace
