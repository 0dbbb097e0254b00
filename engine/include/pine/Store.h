#pragma once
// Persistent key-value store for saved progress, backed by SQLite. Values set are kept in
// memory at once; flush() makes every value set so far durable (it survives the process being
// killed afterwards). A store file that cannot be read is moved aside and the game starts fresh.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace pine {

class Store {
  public:
    // Opens (or creates) the store at `file`. Never throws; a corrupt file is moved aside to
    // "<file>.corrupt-N" and logged, and an unusable location leaves a memory-only store. An
    // empty path asks for a memory-only store.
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
    // Writes every pending value in one transaction. Returns false (and logs) on failure.
    bool flush();

    // False when the store runs memory-only because its file could not be used.
    bool isPersistent() const { return db_ != nullptr; }
    // True when this run found a broken file and moved it aside.
    bool recoveredFromCorruption() const { return recovered_; }
    const std::filesystem::path& file() const { return file_; }

    // The process-wide store used by the game; opened by the App before the first scene. Before
    // that, shared() is a memory-only store (logged). openShared replaces an open shared store.
    static Store& shared();
    static void openShared(const std::filesystem::path& file);
    static void closeShared();

  private:
    enum class OpenResult { Ok, ReadOnly, Corrupt, Unusable };
    OpenResult openDatabase(std::string& why);
    OpenResult checkShape(std::string& why);
    OpenResult loadAll(std::string& why);
    bool moveAside(std::filesystem::path& movedTo);
    void closeDatabase();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool recovered_ = false;
    std::map<std::string, long long> values_;
    std::map<std::string, long long> pending_;
};

}  // namespace pine
