// The built game run as a player or a script would run it: good and bad options, their exit
// codes and what each says on which stream.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts the real game executable as a child process and judges it by its exit code and its two
// output streams. The fixture makes a scratch folder, run() sends the child's streams to files
// there, waits for it with a time limit and returns an Outcome. One test walks a table of command
// lines; the other records a scripted run, replays it, and then replays copies in which one value
// was altered.
struct Outcome {
    int code = -1;  // exit code; -1 when it had to be killed
    std::string out, err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts newline characters, so "a\nb" gives 1. A message checked to be one line must therefore
// also end its line.
int lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Owns the folder the tests work in, made afresh before each test and removed after it. The
// process id in its name keeps test processes that run at the same time apart.
struct CommandLine : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("td-cli-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "folder");
        // The temporary stream closes at the end of the statement, so the script is on disk before
        // a child reads it.
        std::ofstream(dir / "ok.td") << "frames 2\nquit\n";
        // The fault is on the fourth line, which is why the case table expects ":4:" in the
        // message.
        std::ofstream(dir / "bad.replay") << "replay 1\nwindow 1200x720\nseed 3\n5 jump 1 2\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with `args`; `env` entries NAME=VALUE are set, NAME= removes one. Killed
    // after 20 s: a start that hangs is a failure too.
    Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
        // Each run uses these two names again; the child opens them with "w", which empties them
        // of the previous run's output.
        const fs::path out = dir / "out", err = dir / "err";
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (const std::string& e : env) {
                // An entry must contain '='. The split is at the first one, so "A=b=c" sets A to
                // "b=c". For "DISPLAY=" eq is 7 and the size 8, so the variable is removed and not
                // set to an empty value.
                const auto eq = e.find('=');
                if (eq + 1 == e.size())
                    ::unsetenv(e.substr(0, eq).c_str());
                else
                    ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
            // The redirects come before execv, which keeps open streams' descriptors for the new
            // program. _exit leaves the child without running the test program's own exit
            // handlers, and no case expects 127.
            if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr) ||
                !std::freopen("/dev/null", "r", stdin))
                ::_exit(127);
            // execv wants the program's name first and a null pointer last. The pointers borrow
            // from args, which must stay unchanged until the call.
            std::vector<char*> argv{const_cast<char*>(TD_GAME_EXE)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(TD_GAME_EXE, argv.data());
            ::_exit(127);
        }
        Outcome o;
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // WNOHANG makes waitpid return 0 while the child is still running, so the loop can look at
        // the clock between calls. The call that ends the loop has also filled in status.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                // The child was waited for after the kill, so it can write no more and leaves no
                // zombie. The code stays at its initial -1.
                o.out = slurp(out);
                o.err = slurp(err);
                return o;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A child ended by a signal has no exit code and gives -1, so a crash cannot pass for one
        // of the expected codes.
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = slurp(out);
        o.err = slurp(err);
        return o;
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

}  // namespace

TEST_F(CommandLine, EveryOptionEndsWithItsExitCodeAndOneClearLine) {
    const std::string assets = TD_ASSET_DIR;
    // Shared by the cases that name a save folder, so a later one may find what an earlier one
    // left there.
    const std::string save = path("save");
    // No display at all for the windowed starts, whatever the machine running the tests has.
    const std::vector<std::string> noDisplay{"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};
    // A non-empty out or err only has to occur somewhere in its stream, so the table holds the
    // telling part of a message. A case without env runs in the test's own environment.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;  // expected in standard output ("" for nothing at all)
        std::string err;  // expected in standard error, one line ("" for nothing at all)
        std::vector<std::string> env{};
    };
    // Code 2 goes with options or input files that are refused, 1 with a start that fails on its
    // assets or display. /dev/zero never ends, so those cases finish only if reading stops at a
    // size limit.
    const std::vector<Case> cases = {
        {{"--help"}, 0, "--window WxH", ""},
        {{"-h"}, 0, "--save-dir DIR", ""},
        {{"--version"}, 0, "Pocket Towers " TD_VERSION, ""},
        {{"--headless", "--script", path("ok.td"), "--save-dir", save, "--assets", assets}, 0, "", ""},
        {{"--headless", "--window", "800x480", "--script", path("ok.td"), "--save-dir", save, "--assets",
          assets},
         0,
         "",
         ""},
        {{"--window", "abc"}, 2, "", "width 160..8192 and height 96..8192"},
        {{"--window", "0x0"}, 2, "", "\"0x0\""},
        {{"--window", "800x480x3"}, 2, "", "\"800x480x3\""},
        {{"--window", " 800x480"}, 2, "", "\" 800x480\""},
        {{"--window", "+800x480"}, 2, "", "WIDTHxHEIGHT"},
        {{"--window", "9000x480"}, 2, "", "WIDTHxHEIGHT"},
        {{"--window"}, 2, "", "--window needs a value"},
        {{"--headless", "--out"}, 2, "", "--out needs a value"},
        {{"--save-dir", ""}, 2, "", "--save-dir needs a value"},
        {{"--bogus"}, 2, "", "unknown option --bogus"},
        {{"--headless", "--script", path("folder")}, 2, "", "is a folder"},
        {{"--headless", "--script", "/dev/zero"}, 2, "", "longer than 1024 KiB"},
        {{"--headless", "--script", "/proc/self/mem"}, 2, "", "cannot read script /proc/self/mem"},
        {{"--headless", "--script", path("none.td")}, 2, "", "cannot open script"},
        {{"--replay", path("none.replay")}, 2, "", "cannot open replay " + path("none.replay")},
        {{"--replay", path("folder")}, 2, "", "is a folder"},
        {{"--replay", "/dev/zero"}, 2, "", "replay /dev/zero is longer than 16384 KiB"},
        {{"--replay", path("bad.replay")}, 2, "", path("bad.replay") + ":4: unknown input jump"},
        {{"--replay", path("bad.replay"), "--script", path("ok.td")}, 2, "", "do not go together"},
        {{"--replay", path("bad.replay"), "--window", "800x480"}, 2, "", "not --window"},
        {{"--show"}, 2, "", "--show goes with --replay FILE"},
        {{"--headless", "--script", path("ok.td"), "--record", path("folder"), "--save-dir", save, "--assets",
          assets},
         2,
         "",
         "cannot write the recording " + path("folder")},
        {{"--headless", "--assets", path("none"), "--save-dir", save},
         1,
         "",
         "the asset folder " + path("none") + " does not exist"},
        {{"--save-dir", save, "--assets", assets}, 1, "", "no display", noDisplay},
        {{"--save-dir", save, "--assets", assets},
         1,
         "",
         "cannot open the display :1999",
         {"DISPLAY=:1999", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The brackets make an empty argument or a leading space visible in a failure message, as
        // in "[--window] [ 800x480]".
        for (const auto& a : c.args) shown += "[" + a + "] ";
        const Outcome o = run(c.args, c.env);
        EXPECT_EQ(o.code, c.code) << shown << o.err;
        if (!c.out.empty())
            EXPECT_NE(o.out.find(c.out), std::string::npos) << shown << o.out;
        else
            EXPECT_EQ(o.out, "") << shown;
        // Only standard error is held to a single line; standard output may have more.
        if (!c.err.empty()) {
            EXPECT_NE(o.err.find(c.err), std::string::npos) << shown << o.err;
            EXPECT_EQ(lines(o.err), 1) << shown << o.err;
        } else {
            EXPECT_EQ(o.err, "") << shown;
        }
    }
}

// A short run with window-style inputs (a drag, keys, Back, the focus going and coming back, a
// state command) recorded from a script, then replayed from a fresh save: it matches; a hash or
// an end figure changed by hand is named with its step; a save folder with progress is refused.
TEST_F(CommandLine, ARecordedRunReplaysAndADifferenceIsNamed) {
    const std::string assets = TD_ASSET_DIR;
    std::ofstream(dir / "play.td") << "seed 9\n"
                                      "frames 10\n"
                                      "progress ALL_ZhangJie 2\n"
                                      "tap 600 360\n"  // adventure
                                      "wait 0.6\n"
                                      "drag 900 300 500 300 8\n"  // to chapter 2
                                      "wait 0.6\n"
                                      "key Space\n"
                                      "focus lost\n"
                                      "frames 30\n"
                                      "focus gained\n"
                                      "back\n"
                                      "frames 70\n"
                                      "quit\n";
    const std::string replay = path("play.replay");
    const Outcome recorded = run({"--headless", "--script", path("play.td"), "--record", replay, "--save-dir",
                                  path("save-rec"), "--assets", assets});
    // Stops the test here on failure, since the checks below all need the recording.
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    const std::string text = slurp(replay);
    // A tap becomes two inputs, down at step 10 and up at step 11. The drag covers 400 in 8 parts
    // of 50, so x 550 is its seventh point.
    for (const char* line : {"\nseed ", "\n0 script seed 9\n", "\n10 script progress ALL_ZhangJie 2\n",
                             "\n10 down 600 360\n", "\n11 up 600 360\n", " move 550 300\n", " key Space\n",
                             " focus lost\n", " focus gained\n", " back\n", "\n60 hash ", " end "})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    // No save folder is named here, unlike in the last run of this test, which is refused because
    // of one.
    const Outcome same = run({"--replay", replay, "--assets", assets});
    EXPECT_EQ(same.code, 0) << same.err;
    EXPECT_NE(same.out.find(replay + ": replayed "), std::string::npos) << same.out;
    EXPECT_EQ(lines(same.out), 1) << same.out;
    EXPECT_EQ(same.err, "");

    // The second hash line, then the end's summary, made wrong.
    auto changed = [&](const std::string& from, const std::string& to, std::size_t after) {
        // Each change starts from the untouched recording. The text in from must occur at or after
        // the given position, because replace throws when handed npos.
        std::string t = text;
        const std::size_t at = t.find(from, after);
        t.replace(at, from.size(), to);
        std::ofstream(dir / "changed.replay") << t;
        return run({"--replay", path("changed.replay"), "--assets", assets});
    };
    // The inner search finds the first hash; starting one past it keeps the outer search from
    // finding the same one again.
    const std::size_t second = text.find(" hash ", text.find(" hash ") + 1);
    // Takes what stands between the start of the line and " hash ": a line "120 hash ..." gives
    // "120".
    const std::string step = text.substr(text.rfind('\n', second) + 1, second - text.rfind('\n', second) - 1);
    // The 22 characters are " hash " (6) and the 16 after it, the same length as the replacement,
    // so the rest of the line stays as it was.
    const Outcome badHash = changed(text.substr(second, 22), " hash 0000000000000000", second);
    EXPECT_EQ(badHash.code, 1);
    EXPECT_NE(badHash.err.find("step " + step + ": the state differs from the recording"), std::string::npos)
        << badHash.err;
    EXPECT_EQ(lines(badHash.err), 1) << badHash.err;
    // The altered file claims a battle that the run did not have. The message gives the replayed
    // figure first and the recorded one in brackets.
    const Outcome badEnd = changed("battle=none", "battle=2-1-1", 0);
    EXPECT_EQ(badEnd.code, 1);
    EXPECT_NE(badEnd.err.find("the end differs: battle=none (recorded battle=2-1-1)"), std::string::npos)
        << badEnd.err;

    // This folder was filled by the recording run. The refusal has code 2, apart from the 1 that
    // means a replay differed.
    const Outcome used = run({"--replay", replay, "--save-dir", path("save-rec"), "--assets", assets});
    EXPECT_EQ(used.code, 2);
    EXPECT_NE(used.err.find("already holds progress"), std::string::npos) << used.err;
}
