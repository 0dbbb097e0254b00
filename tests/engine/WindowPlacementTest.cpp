#include "pine/WindowPlacement.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "TempDir.h"

using namespace pine;

TEST(WindowPlacement, SavedPlaceComesBackAndADamagedFileIsIgnored) {
    TempDir dir;
    const WindowPlacement p{{-40, 25, 1000, 600}, true};
    ASSERT_TRUE(p.save(dir / "window.ini"));
    const auto back = WindowPlacement::load(dir / "window.ini");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rect, p.rect);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_FALSE(WindowPlacement::load(dir / "none.ini"));

    const char* damaged[] = {
        "",                                                        // empty
        "x=1\ny=2\nwidth=800\nheight=480\n",                       // a key missing
        "x=1\ny=2\nwidth=800\nheight=480\nfullscreen=yes\n",       // not a number
        "x=1\ny=2\nwidth=800 \nheight=480\nfullscreen=0\n",        // trailing space
        "x=1\ny=2\nwidth=10\nheight=480\nfullscreen=0\n",          // too small to see
        "x=1\ny=2\nwidth=99999\nheight=480\nfullscreen=0\n",       // too large
        "x=99999999\ny=2\nwidth=800\nheight=480\nfullscreen=0\n",  // far off any screen
        "x=1\ny=2\nwidth=800\nheight=480\nfullscreen=0\ngarbage\n",
    };
    for (const char* text : damaged) {
        dir.write("bad.ini", text);
        EXPECT_FALSE(WindowPlacement::load(dir / "bad.ini")) << text;
    }
}

// What is in the save folder may not be a file of ours: a link out of the folder, a FIFO that
// would block the start, a link to a device with no end. None is read or written through.
TEST(WindowPlacement, OnlyAPlainSmallFileIsReadAndWritingNeverFollowsALink) {
    TempDir dir;
    const WindowPlacement p{{10, 20, 800, 480}, false};
    ASSERT_TRUE(p.save(dir / "good.ini"));
    const std::string good = "x=1\ny=2\nwidth=800\nheight=480\nfullscreen=0\n";
    dir.write("outside.ini", good);

    std::filesystem::create_symlink(dir / "outside.ini", dir / "link.ini");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.ini");
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    dir.write("huge.ini", good + std::string(8192, '\n'));
    for (const char* name : {"link.ini", "zero.ini", "fifo.ini", "huge.ini"})
        EXPECT_FALSE(WindowPlacement::load(dir / name)) << name;

    // A link waiting where the new file is made, and one in place of the file itself: the
    // file they point to keeps its text, and the placement is saved all the same.
    std::filesystem::create_symlink(dir / "outside.ini", dir / "window.ini.new");
    std::filesystem::create_symlink(dir / "outside.ini", dir / "window.ini");
    ASSERT_TRUE(p.save(dir / "window.ini"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "window.ini"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "window.ini.new")));
    ASSERT_TRUE(WindowPlacement::load(dir / "window.ini"));
    EXPECT_EQ(WindowPlacement::load(dir / "window.ini")->rect, p.rect);
    EXPECT_EQ(WindowPlacement::load(dir / "outside.ini")->rect, (ScreenRect{1, 2, 800, 480}));
}

TEST(WindowPlacement, AWindowLargerThanTheScreenShrinksToItKeepingTheGamesProportions) {
    const ScreenRect screen{0, 0, 1366, 728};
    struct Case {
        int w, h;
        ScreenRect want;
    } cases[] = {
        {1200, 720, {0, 0, 1200, 720}},                                   // fits: unchanged, never grown
        {800, 480, {0, 0, 800, 480}},   {2000, 1200, {0, 0, 1213, 728}},  // 5:3, height-bound
        {1600, 700, {0, 0, 1166, 700}},  // too wide only: 5:3 inside both limits
        {3000, 300, {0, 0, 500, 300}},
    };
    for (const Case& c : cases) EXPECT_EQ(fitSize(c.w, c.h, screen, 5, 3), c.want) << c.w << "x" << c.h;
}

TEST(WindowPlacement, AWindowIsReachableOnlyWithItsTopBandOnTheScreen) {
    const ScreenRect screen{0, 0, 1920, 1080};
    EXPECT_TRUE(reachable({100, 100, 800, 480}, screen));
    EXPECT_TRUE(reachable({-700, 10, 800, 480}, screen));    // mostly off the left, 100 px on
    EXPECT_FALSE(reachable({-790, 10, 800, 480}, screen));   // 10 px on: cannot be grabbed
    EXPECT_FALSE(reachable({100, -50, 800, 480}, screen));   // title bar above the screen
    EXPECT_FALSE(reachable({100, 1070, 800, 480}, screen));  // below it
    EXPECT_FALSE(reachable({2000, 100, 800, 480}, screen));  // on a screen that is gone
}
