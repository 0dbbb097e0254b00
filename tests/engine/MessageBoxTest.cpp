/*
 * Shows a message box with headless mode on and then off without a display, and checks that both
 * calls are counted and leave a line in the log.
 */
#include "pine/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "LogCapture.h"

using pine::LogLevel;

TEST(MessageBox, HeadlessLogsAndCounts) {
    LogCapture capture;
    pine::setMessageBoxHeadless(true);
    // The counter is compared with its earlier value, since boxes shown before this test have
    // counted too.
    int before = pine::messageBoxCount();
    pine::showMessageBox("Level", "No level file for chapter 4");
    EXPECT_EQ(pine::messageBoxCount(), before + 1);
    EXPECT_EQ(capture.count(LogLevel::Info, "[message box] Level: No level file for chapter 4"), 1);
}

TEST(MessageBox, WithoutADisplayTheFailureIsLogged) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
    LogCapture capture;
    pine::setMessageBoxHeadless(false);
    int before = pine::messageBoxCount();
    pine::showMessageBox("Title", "Body");
    pine::setMessageBoxHeadless(true);
    EXPECT_EQ(pine::messageBoxCount(), before + 1);
    EXPECT_TRUE(capture.has(LogLevel::Warning, "Title: Body"));
}
