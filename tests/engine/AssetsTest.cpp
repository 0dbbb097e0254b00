/*
 * Checks how asset names turn into files: which relative paths are accepted, what a read returns,
 * and where the root lies by default. The root is process-wide, so the fixture points it into a
 * temporary directory and puts the old one back after each test. Files are written through dir_
 * with the assets/ prefix and asked for without it.
 */
#include "pine/Assets.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TempDir.h"

using pine::Assets;
using pine::LogLevel;

namespace {

class AssetsTest : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = Assets::root();
        Assets::setRoot(dir_ / "assets");
    }
    void TearDown() override { Assets::setRoot(previous_); }

    TempDir dir_;
    std::filesystem::path previous_;
};

}  // namespace

// What counts is how deep the walk is at each step: a/b/../../c comes back to the root and passes,
// a/../../x steps one above it and fails.
TEST(AssetsPaths, OnlyPathsBelowTheRootAreSafe) {
    struct Case {
        std::string path;
        bool safe;
    };
    const Case cases[] = {
        {"Map/level1.tmx", true},   {"a/../b.png", true},
        {"./a.png", true},          {"a//b.png", true},
        {"..hidden/x", true},       {"a/.../b", true},
        {"a/b/../../c", true},      {"", false},
        {"/etc/passwd", false},     {"..", false},
        {"../assets/x.png", false}, {"a/../../x", false},
        {"a/b/../../../x", false},  {"./../x", false},
        {"Map\\level1.tmx", false}, {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Assets::isSafeRelativePath(c.path), c.safe) << '"' << c.path << '"';
}

TEST_F(AssetsTest, ReadsWholeFilesByteForByte) {
    // The explicit length keeps the embedded zero bytes, where a plain C string would end.
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\r\n", 20);
    dir_.write("assets/Pic/icon.png", binary);
    dir_.write("assets/empty.xml", "");
    EXPECT_EQ(Assets::readFile("Pic/icon.png"), binary);
    EXPECT_EQ(Assets::readFile("Pic/../Pic/./icon.png"), binary);
    // An empty file is a file: "" rather than nothing.
    EXPECT_EQ(Assets::readFile("empty.xml"), std::string());
    EXPECT_EQ(Assets::resolve("Pic/icon.png"), dir_ / "assets/Pic/icon.png");
}

TEST_F(AssetsTest, MissingDirectoriesAndRefusedPathsGiveNothing) {
    // Lies beside the assets root, so ../secret.txt names a real file and is refused, not merely
    // missing.
    dir_.write("secret.txt", "outside the root");
    dir_.write("assets/Pic/a.png", "a");
    LogCapture capture;
    for (const char* path : {"Pic/missing.png", "Pic", "../secret.txt", "/etc/hostname"}) {
        EXPECT_FALSE(Assets::resolve(path)) << path;
        EXPECT_FALSE(Assets::exists(path)) << path;
        EXPECT_FALSE(Assets::readFile(path)) << path;
    }
    // Reported once by name, however often it is asked for.
    EXPECT_EQ(capture.count(LogLevel::Warning, "Pic/missing.png"), 1);
    EXPECT_EQ(capture.count(LogLevel::Error, "../secret.txt"), 1);
}

TEST_F(AssetsTest, DefaultRootIsBesideTheExecutable) {
    Assets::setRoot({});
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(Assets::root(), exe.parent_path() / "assets");
}
