#include "pine/Store.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"

using pine::LogLevel;
using pine::Store;

namespace {

class StoreTest : public testing::Test {
  protected:
    // One folder deeper than the temp dir, so that opening has to create it.
    std::filesystem::path file() const { return dir_ / "saves/progress.sqlite"; }

    // googletest builds a new fixture object for each test, so each starts with an empty folder
    // that goes away with the fixture.
    TempDir dir_;
};

// Goes round Store with a connection of its own, to plant tables that Store would not make. SQLite
// creates a missing file but not a missing folder, so the folder has to exist first. ASSERT_EQ
// returns from the function on failure, which is why it has to return void.
void runSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it goes back through sqlite3_free, which accepts the null
    // left by a successful run.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Reads through a separate connection, so it sees what has been committed and not what a Store
// still holds in memory. A failed open, a missing table or an absent key all give -12345, which no
// test expects, so they cannot pass for a stored 0.
long long rawValue(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    long long value = -12345;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
        // The null destructor means SQLite keeps the pointer without copying the text. That works
        // because key outlives the statement, which is finalized before the return.
        sqlite3_bind_text(st, 1, key.c_str(), -1, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
    }
    // The statement goes before its connection, since sqlite3_close refuses to close while a
    // statement is open. Both calls accept null, so the paths where opening or preparing failed
    // end here too.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

// Waits for a forked child and tells how it ended.
int waitChild(pid_t pid) {
    // The raw wait status: callers take it apart with WIFEXITED, WEXITSTATUS or WIFSIGNALED.
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

TEST_F(StoreTest, FlushedValuesSurviveReopening) {
    // Holds both kinds of quote and a whole SQL statement. It finds its value again only if keys
    // are handled as data and not pasted into the SQL text.
    const std::string quoted = "it's\"; DROP TABLE kv; --";
    {
        Store store(file());
        ASSERT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.recoveredFromCorruption());
        store.setInt("ALL_ZhangJie", 2);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setBool("ALL_First", true);
        store.setBool("off", false);
        store.setInt(quoted, 9);
        store.setInt("ALL_ZhangJie", 3);  // the last value set wins
        // Read before the flush: a pending value is already visible through the object that set
        // it.
        EXPECT_EQ(store.getInt("ALL_ZhangJie", 0), 3);
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(store.flush());  // nothing pending is fine
    }
    Store store(file());
    EXPECT_FALSE(store.recoveredFromCorruption());
    EXPECT_EQ(store.getInt("ALL_ZhangJie", 0), 3);
    EXPECT_EQ(store.getInt("min", 0), INT_MIN);
    EXPECT_EQ(store.getInt("max", 0), INT_MAX);
    EXPECT_TRUE(store.getBool("ALL_First", false));
    // The fallback is the opposite of the stored value, so a lost key would show as true. The
    // other reads of stored keys likewise pass a fallback that differs from what they expect.
    EXPECT_FALSE(store.getBool("off", true));
    EXPECT_TRUE(store.contains("off"));
    EXPECT_EQ(store.getInt(quoted, 0), 9);
    EXPECT_FALSE(store.contains("absent"));
    EXPECT_EQ(store.getInt("absent", -7), -7);
    EXPECT_TRUE(store.getBool("absent", true));
    // Booleans are plain 0 / 1 in the table, readable as integers and back.
    EXPECT_EQ(rawValue(file(), "ALL_First"), 1);
    EXPECT_EQ(rawValue(file(), "off"), 0);
    EXPECT_EQ(store.getInt("ALL_First", 0), 1);
}

TEST_F(StoreTest, OnlyFlushMakesValuesDurable) {
    {
        Store store(file());
        store.setInt("kept", 3);
        store.flush();
        // Set after the last flush and never flushed. The destructor at the end of this block does
        // not save it, so the next store finds "kept" but not "level".
        store.setInt("level", 4);
    }
    Store again(file());
    EXPECT_EQ(again.getInt("kept", 0), 3);
    EXPECT_FALSE(again.contains("level"));
}

TEST_F(StoreTest, FlushedValuesReachAnotherProcessAndUnflushedOnesDoNotBreakTheFile) {
    // The fork comes before the parent opens a store, because an SQLite connection must not be
    // carried across a fork.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Store store(file());
        store.setInt("gold", 1500);
        store.setBool("card_3", true);
        // The result travels to the parent as the exit code, since a failed expectation in the
        // child would not be counted by the parent's test run.
        bool ok = store.flush();
        store.setInt("later", 1);
        // No destructor, no close: as if the process died here.
        _exit(ok ? 0 : 1);
    }
    int status = waitChild(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Store store(file());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_FALSE(store.recoveredFromCorruption());
    EXPECT_EQ(store.getInt("gold", 0), 1500);
    EXPECT_TRUE(store.getBool("card_3", false));
    EXPECT_FALSE(store.contains("later"));
}

// The child writes the same number to "n" and "m" before each flush, so a flush that was saved
// only in part would leave them different. The file is kept from round to round, and each child
// counts on from what the last one left.
TEST_F(StoreTest, KillDuringFlushesLeavesAConsistentFile) {
    int lastN = 0;
    for (int round = 0; round < 3; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each side closes the end it does not use. With the parent's write end closed, its
            // read returns 0 if the child dies before the first flush, instead of waiting for
            // ever.
            close(ready[0]);
            Store store(file());
            for (int i = store.getInt("n", 0) + 1;; ++i) {
                store.setInt("n", i);
                store.setInt("m", i);
                if (!store.flush()) _exit(1);
                // Only the first successful flush is announced. The descriptor is then set to -1
                // so that later passes skip this block and go on flushing.
                if (ready[1] >= 0) {
                    char byte = 1;
                    if (write(ready[1], &byte, 1) != 1) _exit(1);
                    close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child never flushed";
        close(ready[0]);
        // Gives the child time for many more flushes, so the kill can land at any point of one.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(pid, SIGKILL);
        int status = waitChild(pid);
        // The child leaves its loop only by _exit(1) after an error, which would show as a normal
        // exit and not as a signal.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";

        Store store(file());
        ASSERT_TRUE(store.isPersistent());
        EXPECT_FALSE(store.recoveredFromCorruption());
        int n = store.getInt("n", -1);
        // The two fallbacks differ, -1 against -2, so a file that lost both keys fails here as
        // well.
        EXPECT_EQ(n, store.getInt("m", -2));
        // The announced flush alone saved at least the previous count plus one. If round one ends
        // at 40, the next child starts at 41 and its kill comes after 41 was flushed.
        EXPECT_GT(n, lastN);
        lastN = n;
    }
}

TEST_F(StoreTest, BrokenFilesAreMovedAsideAndTheGameStartsFresh) {
    // A real store with enough keys to span several pages, then one page overwritten.
    auto damagedStore = [&] {
        {
            Store store(file());
            for (int i = 0; i < 400; ++i) store.setInt("key_" + std::to_string(i), i);
            store.flush();
        }
        std::string bytes = readBytes(file());
        EXPECT_GT(bytes.size(), 3 * 4096u);
        // With pages of 4096 bytes this is the start of the second page. The first page, with the
        // file header, stays intact, so the file still looks like a database.
        for (size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\x5a';
        dir_.write("saves/progress.sqlite", bytes);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"garbage bytes", [&] { dir_.write("saves/progress.sqlite", std::string(5000, '\x5a')); }},
        {"text file", [&] { dir_.write("saves/progress.sqlite", "ALL_First=1\nALL_ZhangJie=2\n"); }},
        {"wrong columns",
         [&] {
             runSql(file(),
                    "CREATE TABLE kv(key TEXT, value TEXT, extra INTEGER);"
                    "INSERT INTO kv VALUES('ALL_First', 'yes', 1);");
         }},
        {"kv is a view", [&] { runSql(file(), "CREATE VIEW kv AS SELECT 'a' AS key, 1 AS value;"); }},
        {"damaged page", damagedStore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_ / "saves");
        std::filesystem::create_directories(dir_ / "saves");
        // An earlier rescue already took the first name.
        dir_.write("saves/progress.sqlite.corrupt-1", "older");
        c.make();
        // Written after make(), as the connections some cases open there would otherwise find this
        // journal themselves.
        dir_.write("saves/progress.sqlite-wal", "stale journal");
        const std::string broken = readBytes(file());

        LogCapture capture;
        {
            Store store(file());
            EXPECT_TRUE(store.isPersistent());
            EXPECT_TRUE(store.recoveredFromCorruption());
            // Two of the cases do hold one of these keys: the table with wrong columns has
            // ALL_First and the damaged page leaves a file built with key_1. Neither is carried
            // into the fresh store.
            EXPECT_FALSE(store.contains("ALL_First"));
            EXPECT_FALSE(store.contains("key_1"));
            store.setInt("fresh", 1);
            EXPECT_TRUE(store.flush());
        }
        EXPECT_TRUE(capture.has(LogLevel::Warning, "starts fresh"));
        EXPECT_EQ(readBytes(dir_ / "saves/progress.sqlite.corrupt-2"), broken);
        // The journal moves together with its database. Left behind, it would sit beside the fresh
        // file under the name SQLite looks for.
        EXPECT_TRUE(std::filesystem::exists(dir_ / "saves/progress.sqlite.corrupt-2-wal"));
        EXPECT_EQ(readBytes(dir_ / "saves/progress.sqlite.corrupt-1"), "older");

        // The replacement has to be a sound store of its own: a second opening finds the saved
        // value and reports no recovery.
        Store again(file());
        EXPECT_FALSE(again.recoveredFromCorruption());
        EXPECT_EQ(again.getInt("fresh", 0), 1);
    }
}

TEST_F(StoreTest, UnusableLocationRunsMemoryOnly) {
    dir_.write("not-a-folder", "x");
    std::filesystem::create_directories(dir_ / "a-folder");
    // The first place needs a folder where there is a plain file, the second is itself a folder.
    // Neither can hold a database file.
    const std::filesystem::path places[] = {dir_ / "not-a-folder/progress.sqlite", dir_ / "a-folder"};
    for (const auto& place : places) {
        SCOPED_TRACE(place.string());
        LogCapture capture;
        Store store(place);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_FALSE(store.recoveredFromCorruption());
        EXPECT_TRUE(capture.has(LogLevel::Warning, "will not be saved"));
        store.setInt("gold", 10);
        EXPECT_EQ(store.getInt("gold", 0), 10);
        // Values can be set and read in memory, but flush() answers false because nothing was made
        // durable.
        EXPECT_FALSE(store.flush());
    }
    // Nothing was moved aside: the folder in the way is not a broken save.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a-folder"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "a-folder.corrupt-1"));
}

TEST_F(StoreTest, SharedStoreIsMemoryOnlyUntilOpened) {
    // The shared store belongs to the process, so this brings it to the unopened state whatever
    // ran before.
    Store::closeShared();
    Store& early = Store::shared();
    EXPECT_FALSE(early.isPersistent());
    early.setInt("early", 1);

    Store::openShared(file());
    EXPECT_TRUE(Store::shared().isPersistent());
    // Opening does not take over what was set in the memory-only store.
    EXPECT_FALSE(Store::shared().contains("early"));
    Store::shared().setInt("ALL_BOSS", 5);
    EXPECT_TRUE(Store::shared().flush());
    Store::closeShared();

    EXPECT_EQ(early.getInt("early", 0), 1);  // the early reference is still good
    Store::openShared(file());
    EXPECT_EQ(Store::shared().getInt("ALL_BOSS", 0), 5);
    Store::closeShared();
}

namespace {

// A missing file counts as 0 bytes, so a journal that was removed and one that was emptied look
// the same to the tests.
std::uintmax_t sizeOf(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    return ec ? 0 : size;
}

// Every notice the store gives while it lives.
class Notices {
  public:
    Notices() {
        // The handler holds a pointer to this object. It must be taken away again before the
        // object dies, and a copy would not be the one it points to, hence the destructor and the
        // deleted copies.
        Store::setNoticeHandler(
            [this](const std::string&, const std::string& text) { told.push_back(text); });
    }
    ~Notices() { Store::setNoticeHandler(nullptr); }
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;
    std::vector<std::string> told;
};

}  // namespace

TEST_F(StoreTest, CheckpointLeavesNothingOnlyInTheJournal) {
    Store store(file());
    store.setInt("gold", 10);
    ASSERT_TRUE(store.flush());
    // A plain flush is durable but may sit in the journal; it is the checkpoint below that brings
    // it into the main file.
    EXPECT_GT(sizeOf(dir_ / "saves/progress.sqlite-wal"), 0u);
    store.setInt("cards", 2);  // pending: the checkpoint flushes it first
    EXPECT_TRUE(store.checkpoint());
    EXPECT_EQ(sizeOf(dir_ / "saves/progress.sqlite-wal"), 0u);
    // The main file alone, the journal ignored, holds both.
    std::filesystem::copy_file(file(), dir_ / "alone.sqlite");
    Store alone(dir_ / "alone.sqlite");
    EXPECT_EQ(alone.getInt("gold", 0), 10);
    EXPECT_EQ(alone.getInt("cards", 0), 2);
}

TEST_F(StoreTest, CleanCloseRenewsTheLastGoodCopyAndAKilledRunDoesNot) {
    const std::filesystem::path lastGood = dir_ / "saves/progress.sqlite.last-good";
    Store::openShared(file());
    Store::shared().setInt("gold", 1);
    Store::shared().flush();
    // The clean close is what renews the copy: after each one the copy holds the value just
    // flushed, first 1, then 2.
    Store::closeShared();
    EXPECT_EQ(rawValue(lastGood, "gold"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "saves/progress.sqlite-wal") &&
                 sizeOf(dir_ / "saves/progress.sqlite-wal") > 0);

    Store::openShared(file());
    Store::shared().setInt("gold", 2);
    Store::shared().flush();
    Store::closeShared();
    EXPECT_EQ(rawValue(lastGood, "gold"), 2);

    {
        Store store(file());  // not closed cleanly: as if killed after the flush
        store.setInt("gold", 3);
        store.flush();
    }
    // The store above was destroyed without closeShared(), so the copy stays at the last clean
    // close while the main file has moved on to 3.
    EXPECT_EQ(rawValue(lastGood, "gold"), 2);
    EXPECT_EQ(rawValue(file(), "gold"), 3);
}

TEST_F(StoreTest, ADamagedStoreFallsBackToTheLastGoodCopyAndSaysSo) {
    Store::openShared(file());
    Store::shared().setInt("level", 7);
    Store::shared().flush();
    Store::closeShared();
    std::string bytes = readBytes(file());
    // An SQLite file begins with a fixed 16-byte text. The replacement is 16 characters too, so
    // the length stays the same and only the file's recognition as a database is lost.
    bytes.replace(0, 16, "not a database!!");
    dir_.write("saves/progress.sqlite", bytes);

    // Starts listening after the clean run, so that only openings of the damaged file are counted.
    Notices notices;
    {
        Store store(file());
        EXPECT_TRUE(store.recoveredFromCorruption());
        EXPECT_TRUE(store.restoredFromLastGood());
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.getInt("level", 0), 7);
        // A restored store is an ordinary writable one: 8 is saved to the main file and found
        // again by the next opening.
        store.setInt("level", 8);
        EXPECT_TRUE(store.flush());
    }
    ASSERT_EQ(notices.told.size(), 1u);
    EXPECT_NE(notices.told[0].find("last good copy"), std::string::npos) << notices.told[0];
    // The damaged file is kept byte for byte under the new name and not overwritten by the
    // restored one.
    EXPECT_EQ(readBytes(dir_ / "saves/progress.sqlite.corrupt-1"), bytes);
    Store again(file());
    EXPECT_FALSE(again.recoveredFromCorruption());
    EXPECT_EQ(again.getInt("level", 0), 8);

    // A damaged last-good copy is not restored: the game starts fresh and says so.
    dir_.write("saves/progress.sqlite", bytes);
    dir_.write("saves/progress.sqlite.last-good", bytes);
    notices.told.clear();
    Store fresh(file());
    EXPECT_FALSE(fresh.restoredFromLastGood());
    EXPECT_FALSE(fresh.contains("level"));
    ASSERT_EQ(notices.told.size(), 1u);
    EXPECT_NE(notices.told[0].find("starts fresh"), std::string::npos) << notices.told[0];
}

TEST_F(StoreTest, AFolderInPlaceOfTheStoreShowsTheLastGoodCopyAndIsLeftAlone) {
    Store::openShared(file());
    Store::shared().setInt("level", 5);
    Store::shared().flush();
    Store::closeShared();
    std::filesystem::remove(file());
    std::filesystem::create_directories(file());
    Notices notices;
    Store store(file());
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(store.isReadOnly());
    // The value comes from the last good copy, which is only shown. The 6 set below stays unsaved,
    // and the copy still holds 5 at the end.
    EXPECT_EQ(store.getInt("level", 0), 5);
    store.setInt("level", 6);
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(notices.told.size(), 1u);
    EXPECT_NE(notices.told[0].find("is a folder"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(file()));
    EXPECT_EQ(rawValue(dir_ / "saves/progress.sqlite.last-good", "level"), 5);
}

// A run killed after three saves leaves them in the journal only; damage to the journal must
// be told (SQLite alone drops everything after the damage without a word).
TEST_F(StoreTest, ADamagedJournalIsToldAndKeptAndATornLastFrameIsNot) {
    std::filesystem::create_directories(dir_ / "saves");
    const std::filesystem::path wal = dir_ / "saves/progress.sqlite-wal";
    // Starts each case from an empty folder. The child leaves by _exit with its connection open,
    // because a normal last close would let SQLite fold the journal into the main file and delete
    // it.
    auto killedAfterThreeSaves = [&] {
        std::filesystem::remove_all(dir_ / "saves");
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Store store(file());
            for (const char* key : {"a", "b", "c"}) {
                store.setInt(key, 1);
                store.flush();
            }
            _exit(0);
        }
        waitChild(pid);
        // A journal begins with a 32-byte header, so anything longer holds at least part of a
        // frame.
        ASSERT_GT(sizeOf(wal), 32u);
    };
    // One frame of the journal is a 24-byte header followed by a page, here 4096 bytes.
    constexpr std::size_t kFrame = 24 + 4096;
    struct Case {
        const char* name;
        // Takes the number of whole frames and gives a byte offset. 0 means that nothing is to be
        // changed.
        std::function<std::size_t(std::size_t frames)> at;  // byte to change
        bool told;
        bool cutLastFrame = false;  // as a crash while the last save was written leaves it
    };
    // Skips the journal header, all frames but two and one frame header, then goes 100 bytes into
    // the page. With 5 frames that is 32 + 3 * 4120 + 24 + 100 = 12516.
    const auto lastButOne = [](std::size_t frames) { return 32 + (frames - 2) * kFrame + 24 + 100; };
    const Case cases[] = {
        {"header", [](std::size_t) { return std::size_t{12}; }, true},
        {"first frame", [](std::size_t) { return 32 + 24 + std::size_t{100}; }, true},
        {"a frame of the last save", lastButOne, true},
        {"the last save cut short", lastButOne, false, true},
        {"last frame", [](std::size_t frames) { return 32 + (frames - 1) * kFrame + 24 + 100; }, false},
        {"nothing", [](std::size_t) { return std::size_t{0}; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        killedAfterThreeSaves();
        std::string bytes = readBytes(wal);
        ASSERT_EQ((bytes.size() - 32) % kFrame, 0u);
        const std::size_t at = c.at((bytes.size() - 32) / kFrame);
        // XOR with a non-zero value changes the byte whatever it was, so the damage is real in
        // every case.
        if (at != 0) bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
        // Takes away the last frame but for its first 10 bytes, so the file ends in the middle of
        // a frame header.
        if (c.cutLastFrame) bytes.resize(bytes.size() - kFrame + 10);
        dir_.write("saves/progress.sqlite-wal", bytes);

        Notices notices;
        Store store(file());
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(notices.told.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_NE(notices.told[0].find("journal"), std::string::npos) << notices.told[0];
            // The copy holds the journal as it was found, damage included, so nothing that might
            // still be read from it is lost.
            EXPECT_EQ(readBytes(dir_ / "saves/progress.sqlite-wal.damaged-1"), bytes);
            EXPECT_FALSE(store.contains("c"));
        } else {
            EXPECT_TRUE(store.contains("b"));
        }
        if (at == 0) {
            EXPECT_TRUE(store.contains("c"));
        }
    }
}

// A disk that fills and frees during play, the file-size limit standing in for it: the journal
// stays small over many saves, a failing save is told, one failing again after saving worked is
// told again, and what was saved before is never lost.
TEST_F(StoreTest, AFillingDiskIsToldEachTimeAndTheJournalStaysSmall) {
    std::vector<std::string> told;
    Store::setNoticeHandler([&told](const std::string&, const std::string& text) { told.push_back(text); });
    const std::filesystem::path journal = dir_ / "saves/progress.sqlite-wal";
    {
        Store store(file());
        for (int i = 0; i < 600; ++i) {
            store.setInt("key" + std::to_string(i % 60), i);
            ASSERT_TRUE(store.flush());
        }
        EXPECT_LT(sizeOf(journal), 100u * 1024u);

        ::signal(SIGXFSZ, SIG_IGN);
        rlimit was{};
        ::getrlimit(RLIMIT_FSIZE, &was);
        auto diskFull = [&](bool full) {
            rlimit now = was;
            if (full) now.rlim_cur = sizeOf(journal) + 512;
            ::setrlimit(RLIMIT_FSIZE, &now);
        };
        // Many long keys at once: the save needs room the disk no longer has.
        auto bigSave = [&store](const std::string& stem) {
            for (int i = 0; i < 40; ++i) store.setInt(stem + std::string(2000, 'x') + std::to_string(i), i);
            return store.flush();
        };
        diskFull(true);
        EXPECT_FALSE(bigSave("a"));
        EXPECT_FALSE(bigSave("b"));
        EXPECT_EQ(told.size(), 1u);
        diskFull(false);
        EXPECT_TRUE(store.flush());  // room again: the pending values go out
        store.setInt("key0", 7777);
        EXPECT_TRUE(store.flush());
        diskFull(true);
        EXPECT_FALSE(bigSave("c"));
        diskFull(false);
        ASSERT_EQ(told.size(), 2u);
        EXPECT_NE(told[1].find("cannot be saved any more"), std::string::npos) << told[1];
        EXPECT_LT(sizeOf(journal), 300u * 1024u);
    }
    Store::setNoticeHandler(nullptr);
    Store again(file());
    EXPECT_EQ(again.getInt("key0", 0), 7777);
    EXPECT_EQ(again.getInt("a" + std::string(2000, 'x') + "39", 0), 39);
    EXPECT_EQ(again.getInt("key59", 0), 599);
}
