#include "pine/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <string_view>
#include <system_error>
#include <vector>

#include "pine/Log.h"

namespace pine {

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement prepare(sqlite3* db, std::string_view sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr);
    return Statement(st);
}

std::string columnText(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

bool pathTaken(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

std::unique_ptr<Store>& sharedSlot() {
    static std::unique_ptr<Store> slot;
    return slot;
}

}  // namespace

Store::Store(const std::filesystem::path& file) : file_(file) {
    if (file_.empty()) return;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
        logWarning("cannot create the save folder " + file_.parent_path().string() + " (" + ec.message() +
                   "); progress will not be saved");
        return;
    }
    std::string why;
    OpenResult result = openDatabase(why);
    if (result == OpenResult::Corrupt) {
        // Closing would fold the journal into the broken file and delete it; keep both as found.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        closeDatabase();
        values_.clear();
        std::filesystem::path movedTo;
        if (!moveAside(movedTo)) {
            logError("save file " + file_.string() + " is unreadable (" + why +
                     ") and cannot be moved aside; progress will not be saved");
            return;
        }
        recovered_ = true;
        logWarning("save file " + file_.string() + " was unreadable (" + why + "); moved it to " +
                   movedTo.string() + "; the game starts fresh");
        why.clear();
        result = openDatabase(why);
    }
    if (result == OpenResult::ReadOnly) {
        closeDatabase();
        logWarning("save file " + file_.string() + " is read-only; progress will not be saved");
    } else if (result != OpenResult::Ok) {
        closeDatabase();
        values_.clear();
        logWarning("cannot open save file " + file_.string() + " (" + why + "); progress will not be saved");
    }
}

Store::~Store() {
    closeDatabase();
}

void Store::closeDatabase() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

Store::OpenResult Store::openDatabase(std::string& why) {
    // Broken contents show up as these codes; anything else (permissions, a folder in the way,
    // a full disk) is a problem of the location, and the file must be left alone.
    auto fail = [&](int rc) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        int primary = rc & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? OpenResult::Corrupt
                                                                     : OpenResult::Unusable;
    };
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, 2000);

    // Check before changing anything, so that a file moved aside is as we found it.
    {
        Statement check = prepare(db_, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        std::string verdict = columnText(check.get(), 0);
        if (verdict != "ok") {
            why = "integrity check: " + verdict.substr(0, verdict.find('\n'));
            return OpenResult::Corrupt;
        }
    }
    OpenResult shape = checkShape(why);
    if (shape != OpenResult::Ok) return shape;
    bool readOnly = sqlite3_db_readonly(db_, "main") == 1;

    if (!readOnly) {
        // WAL with full sync: a commit is on disk when flush returns, and a kill at any point
        // leaves either the old or the new values.
        Statement mode = prepare(db_, "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(mode.get());
        if (rc != SQLITE_ROW) return fail(rc);
        if (!equalsNoCase(columnText(mode.get(), 0), "wal"))
            logOnce(LogLevel::Warning, "store-no-wal", "save file cannot use WAL; using a rollback journal");
        mode.reset();
        rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER)", nullptr,
                          nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    OpenResult loaded = loadAll(why);
    if (loaded != OpenResult::Ok) return loaded;
    return readOnly ? OpenResult::ReadOnly : OpenResult::Ok;
}

Store::OpenResult Store::checkShape(std::string& why) {
    int rc = 0;
    Statement info = prepare(db_, "PRAGMA table_info(kv)", rc);
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB ? OpenResult::Corrupt
                                                                             : OpenResult::Unusable;
    }
    struct Column {
        std::string name, type;
        int pk;
    };
    std::vector<Column> columns;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW)
        columns.push_back(
            {columnText(info.get(), 1), columnText(info.get(), 2), sqlite3_column_int(info.get(), 5)});
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB ? OpenResult::Corrupt
                                                                             : OpenResult::Unusable;
    }
    if (columns.empty()) {
        // No table yet, unless the name is taken by something else (a view, an index).
        Statement other = prepare(db_, "SELECT 1 FROM sqlite_master WHERE name = 'kv'", rc);
        if (rc == SQLITE_OK && sqlite3_step(other.get()) == SQLITE_ROW) {
            why = "\"kv\" is not a table";
            return OpenResult::Corrupt;
        }
        return OpenResult::Ok;
    }
    bool good = columns.size() == 2 && equalsNoCase(columns[0].name, "key") &&
                equalsNoCase(columns[0].type, "TEXT") && columns[0].pk == 1 &&
                equalsNoCase(columns[1].name, "value") && equalsNoCase(columns[1].type, "INTEGER") &&
                columns[1].pk == 0;
    if (!good) {
        why = "table kv has the wrong columns";
        return OpenResult::Corrupt;
    }
    return OpenResult::Ok;
}

Store::OpenResult Store::loadAll(std::string& why) {
    int rc = 0;
    Statement select = prepare(db_, "SELECT key, value FROM kv", rc);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) continue;
            values_[columnText(select.get(), 0)] = sqlite3_column_int64(select.get(), 1);
        }
        if (rc == SQLITE_DONE) return OpenResult::Ok;
    }
    why = sqlite3_errmsg(db_);
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB ? OpenResult::Corrupt
                                                                         : OpenResult::Unusable;
}

bool Store::moveAside(std::filesystem::path& movedTo) {
    static constexpr std::string_view kCompanions[] = {"-wal", "-shm"};
    for (int n = 1; n < 100000; ++n) {
        std::filesystem::path target = withSuffix(file_, ".corrupt-" + std::to_string(n));
        if (pathTaken(target) || pathTaken(withSuffix(target, "-wal")) ||
            pathTaken(withSuffix(target, "-shm")))
            continue;
        std::error_code ec;
        std::filesystem::rename(file_, target, ec);
        if (ec) return false;
        for (std::string_view suffix : kCompanions) {
            std::filesystem::path from = withSuffix(file_, suffix);
            if (!pathTaken(from)) continue;
            std::filesystem::rename(from, withSuffix(target, suffix), ec);
            // A journal left behind would be replayed into the fresh file.
            if (ec && !std::filesystem::remove(from, ec)) return false;
        }
        movedTo = target;
        return true;
    }
    return false;
}

bool Store::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second != 0;
}

int Store::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    return static_cast<int>(std::clamp<long long>(it->second, INT_MIN, INT_MAX));
}

void Store::setBool(const std::string& key, bool value) {
    setInt(key, value ? 1 : 0);
}

void Store::setInt(const std::string& key, int value) {
    values_[key] = value;
    if (db_) pending_[key] = value;
}

bool Store::contains(const std::string& key) const {
    return values_.count(key) != 0;
}

bool Store::flush() {
    if (!db_) {
        logOnce(LogLevel::Warning, "store-flush-memory-only",
                "progress store is memory-only; nothing is saved");
        return false;
    }
    if (pending_.empty()) return true;
    auto failed = [&](const char* step) {
        std::string message = std::string("saving progress failed at ") + step + ": " + sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        logOnce(LogLevel::Error, "store-flush:" + message, message);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("begin");
    int rc = 0;
    Statement insert = prepare(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", rc);
    if (rc != SQLITE_OK) return failed("prepare");
    for (const auto& [key, value] : pending_) {
        // nullptr is SQLITE_STATIC: the key outlives the step.
        sqlite3_bind_text(insert.get(), 1, key.data(), static_cast<int>(key.size()), nullptr);
        sqlite3_bind_int64(insert.get(), 2, value);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) return failed("write");
        sqlite3_reset(insert.get());
    }
    insert.reset();
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
    pending_.clear();
    return true;
}

Store& Store::shared() {
    if (auto& slot = sharedSlot()) return *slot;
    static Store fallback{std::filesystem::path{}};
    logOnce(LogLevel::Warning, "store-shared-unopened",
            "progress store used before it was opened; running memory-only");
    return fallback;
}

void Store::openShared(const std::filesystem::path& file) {
    sharedSlot().reset();
    sharedSlot() = std::make_unique<Store>(file);
}

void Store::closeShared() {
    sharedSlot().reset();
}

}  // namespace pine
