#pragma once
// Persistent key-value store for saved progress, backed by SQLite. Values set are kept in
// memory at once; flush() makes every value set so far durable (it survives the process being
// killed afterwards). A clean close folds the journal into the file and keeps a last-good copy
// beside it ("<file>.last-good"). A store file that cannot be read is moved aside and the
// last-good copy takes its place (or, without one, the game starts fresh). A journal damaged
// after a crash is copied aside and reported (what it still holds is read). A store that can be
// read but not written (read-only folder or mount, full disk) is read and kept as it is.
//
// What the player must know (progress cannot be saved, progress was restored or lost) is told
// once through the notice handler, and logged.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace pine {

class Store {
  public:
    // Opens (or creates) the store at `file`. Never throws; a corrupt file is moved aside to
    // "<file>.corrupt-N" and replaced by the last-good copy when there is one; a file that
    // cannot be opened for writing is read without writing; an unusable location leaves a
    // memory-only store. An empty path asks for a memory-only store.
    explicit Store(const std::filesystem::path& file);
    // Values set but not flushed are dropped: only flush() makes a value durable.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    bool getBool(const std::string& key, bool fallback) const;
    int getInt(const std::string& key, int fallback) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    bool contains(const std::string& key) const;
    // Every value held, by key (booleans as 0 and 1).
    const std::map<std::string, long long>& values() const { return values_; }
    // What the file holds now, read back from it: the values a next start would read. Values
    // set but not flushed, or not saved at all (memory-only, a failing disk), are not in it.
    std::map<std::string, long long> readBack() const;
    // Writes every pending value in one transaction. Returns false (and logs) on failure; the
    // first failure is told to the player, and so is the first after a save that worked again.
    // The journal is kept small (folded in after saves, cut back to 64 KiB).
    bool flush();
    // Flushes, then folds the journal into the store file, so that nothing lives only in the
    // journal. Called on focus loss and by closeCleanly().
    bool checkpoint();
    // The end of a clean run: checkpoint, then replace the last-good copy with the store.
    void closeCleanly();

    // False when nothing can be saved: memory-only, or read without writing.
    bool isPersistent() const { return db_ != nullptr; }
    // True when the values came from a file that cannot be written (or from its last-good copy).
    bool isReadOnly() const { return readOnly_; }
    // True when this run found a broken file and moved it aside.
    bool recoveredFromCorruption() const { return recovered_; }
    // True when the values came from the last-good copy.
    bool restoredFromLastGood() const { return restored_; }
    std::filesystem::path lastGoodFile() const;

    // Who tells the player (a message box); without one, notices are only logged.
    using NoticeHandler = std::function<void(const std::string& title, const std::string& text)>;
    static void setNoticeHandler(NoticeHandler handler);
    // Where the store file is only a working copy (a browser keeps the real one), the keeper
    // takes the file after each commit; until it has, the values count as not saved (they stay
    // pending). False says why in `why`; the first failure is told to the player.
    using Keeper = std::function<bool(const std::filesystem::path& file, std::string& why)>;
    static void setKeeper(Keeper keeper);
    const std::filesystem::path& file() const { return file_; }

    // The process-wide store used by the game; opened by the App before the first scene. Before
    // that, shared() is a memory-only store (logged). openShared replaces an open shared store.
    static Store& shared();
    static void openShared(const std::filesystem::path& file);
    // Closes the shared store cleanly (closeCleanly), if one is open.
    static void closeShared();

  private:
    enum class OpenResult { Ok, ReadOnly, Corrupt, Unusable };
    static OpenResult faultOf(int sqliteCode);
    OpenResult openDatabase(std::string& why);
    OpenResult checkShape(std::string& why);
    OpenResult loadAll(std::string& why);
    bool moveAside(std::filesystem::path& movedTo);
    void closeDatabase();
    // Reads `from` without writing anything beside it; the connection is closed afterwards.
    bool readWithoutWriting(const std::filesystem::path& from, std::string& why);
    bool restoreLastGood();
    // Tells the player (and keeps a copy) when the journal lost values SQLite will not read.
    void checkJournal();
    void notice(const std::string& text);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool recovered_ = false;
    bool readOnly_ = false;
    bool restored_ = false;
    bool toldFlushFailure_ = false;
    std::map<std::string, long long> values_;
    std::map<std::string, long long> pending_;
    // A store read without writing: the values the file held then (it is never written).
    std::map<std::string, long long> readOnlyValues_;
};

}  // namespace pine
