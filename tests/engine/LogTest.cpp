/*
 * Checks three things about the log: the text it writes to stderr, the once-per-key filter, and
 * output from several threads at once. The stderr capture shows the written bytes, while
 * LogCapture's hook shows the messages with their levels. The keys given to logOnce are not reset
 * here, so the tests use different keys and do not depend on one another's order.
 */
#include "pine/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"

using pine::LogLevel;

TEST(Log, WritesOneTaggedLinePerMessageToStderr) {
    testing::internal::CaptureStderr();
    pine::logInfo("loading level 3");
    pine::logWarning("missing frame \"x.png\"");
    pine::logError("");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] loading level 3\n[warning] missing frame \"x.png\"\n[error] \n");
}

TEST(Log, LogOnceSpeaksOncePerKeyAndFeedsTheHook) {
    LogCapture capture;
    EXPECT_TRUE(pine::logOnce(LogLevel::Warning, "log-test:a", "first a"));
    EXPECT_FALSE(pine::logOnce(LogLevel::Warning, "log-test:a", "second a"));
    EXPECT_TRUE(pine::logOnce(LogLevel::Error, "log-test:b", "first b"));
    // Same key, other level: still the same key.
    EXPECT_FALSE(pine::logOnce(LogLevel::Info, "log-test:b", "again b"));
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], LogCapture::Entry(LogLevel::Warning, "first a"));
    EXPECT_EQ(capture.lines()[1], LogCapture::Entry(LogLevel::Error, "first b"));
}

TEST(Log, LinesFromManyThreadsStayWhole) {
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::atomic<int> onceWins{0};
    std::string err;
    {
        LogCapture capture;
        testing::internal::CaptureStderr();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t, &onceWins] {
                for (int i = 0; i < kLines; ++i)
                    pine::logInfo("thread " + std::to_string(t) + " line " + std::to_string(i));
                if (pine::logOnce(LogLevel::Info, "log-test:race", "thread once")) ++onceWins;
            });
        }
        // Joining first lets the last lines land before stderr is taken back and the hook's list
        // is read.
        for (auto& th : threads) th.join();
        err = testing::internal::GetCapturedStderr();
        // 8 threads with 200 lines each, plus the single line from whichever thread wins logOnce:
        // 1601.
        EXPECT_EQ(capture.lines().size(), size_t{kThreads * kLines + 1});
    }
    EXPECT_EQ(onceWins, 1);
    std::istringstream in(err);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        ++count;
        if (line == "[info] thread once") continue;
        int t = -1, i = -1;
        char tail = 0;
        // A whole line converts the two numbers and then ends, giving 2. Had a second message run
        // into it, %c would pick up the next character and the result would be 3.
        ASSERT_EQ(std::sscanf(line.c_str(), "[info] thread %d line %d%c", &t, &i, &tail), 2) << line;
    }
    EXPECT_EQ(count, kThreads * kLines + 1);
}
