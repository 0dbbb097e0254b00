#include "pine/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "pine/Log.h"

namespace pine {

namespace {

using NoticeHandlerSlot = Store::NoticeHandler;

// The journal is folded into the store every kJournalPages pages and kept to kJournalLimitBytes.
constexpr int kJournalPages = 16;
constexpr long long kJournalLimitBytes = 64LL * 1024;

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

// A file: URI for SQLite, with the characters that have a meaning there escaped.
std::string fileUri(const std::filesystem::path& p, std::string_view query) {
    std::string uri = "file:";
    for (const char ch : p.string()) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + std::string(query);
}

// Copies a whole database with SQLite's backup; the copy uses a plain rollback journal, so it
// can be read from a read-only folder.
bool copyDatabase(sqlite3* source, const std::filesystem::path& to, std::string& why) {
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(to.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool ok = false;
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            ok = rc == SQLITE_DONE &&
                 sqlite3_exec(dest, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        if (!ok) why = sqlite3_errmsg(dest);
    } else {
        why = sqlite3_errstr(rc);
    }
    sqlite3_close(dest);
    return ok;
}

// Opens an existing database file without creating or writing anything beside it.
sqlite3* openForReading(const std::filesystem::path& file, std::string& why) {
    // mode=ro reads a journal left by a crash; a store in WAL mode in a read-only folder needs
    // immutable, which ignores any journal.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = fileUri(file, query);
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return db;
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
    }
    return nullptr;
}

// So that a rename survives a power cut, not only a killed process.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::uint32_t bigEndian(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

std::uint32_t littleEndian(const unsigned char* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 |
           std::uint32_t{p[0]};
}

// SQLite's journal checksum: over 8-byte steps, in the word order the journal's magic gives.
void journalChecksum(const unsigned char* p, std::size_t n, bool bigWords, std::uint32_t& s0,
                     std::uint32_t& s1) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        const std::uint32_t x0 = bigWords ? bigEndian(p + i) : littleEndian(p + i);
        const std::uint32_t x1 = bigWords ? bigEndian(p + i + 4) : littleEndian(p + i + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// SQLite reads a journal up to its first bad frame and silently drops the rest. Values were
// lost when a sound commit frame follows a bad frame (a crash only ever tears the frames of the
// commit it interrupted, which then has no sound commit frame after them), or when a bad header
// stands over frames. Empty when nothing was lost.
std::string journalDamage(const std::filesystem::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    constexpr std::size_t kHeader = 32, kFrameHeader = 24;
    if (bytes.size() <= kHeader) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t magic = bigEndian(p);
    const std::uint32_t pageSize = bigEndian(p + 8);
    if ((magic != 0x377f0682u && magic != 0x377f0683u) || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0)
        return "its header is unreadable";
    const bool bigWords = (magic & 1u) != 0;
    std::uint32_t s0 = 0, s1 = 0;
    journalChecksum(p, 24, bigWords, s0, s1);
    const std::size_t frame = kFrameHeader + pageSize;
    if ((s0 != bigEndian(p + 24) || s1 != bigEndian(p + 28)))
        return bytes.size() >= kHeader + frame ? "its header is damaged" : std::string();
    bool badSeen = false;
    for (std::size_t at = kHeader; at + frame <= bytes.size(); at += frame) {
        const unsigned char* f = p + at;
        // Frames of an older round of the journal carry other salts: the journal ends here.
        if (bigEndian(f + 8) != bigEndian(p + 16) || bigEndian(f + 12) != bigEndian(p + 20)) break;
        journalChecksum(f, 8, bigWords, s0, s1);
        journalChecksum(f + kFrameHeader, pageSize, bigWords, s0, s1);
        const bool sound = s0 == bigEndian(f + 16) && s1 == bigEndian(f + 20);
        const bool commit = bigEndian(f + 4) != 0;
        if (badSeen && sound && commit) return "a frame before its last save is damaged";
        if (!sound) badSeen = true;
        // The next frame's sum starts from what this one says, so one bad frame is found alone.
        s0 = bigEndian(f + 16);
        s1 = bigEndian(f + 20);
    }
    return {};
}

NoticeHandlerSlot& noticeSlot() {
    static NoticeHandlerSlot slot;
    return slot;
}

Store::Keeper& keeperSlot() {
    static Store::Keeper slot;
    return slot;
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
        notice("Progress cannot be saved: the save folder " + file_.parent_path().string() +
               " cannot be created (" + ec.message() + "); progress will not be saved.");
        return;
    }
    std::string why;
    if (std::filesystem::is_directory(file_, ec)) {
        // Never touch a folder of the player's; the last-good copy may still show their progress.
        if (readWithoutWriting(lastGoodFile(), why)) {
            restored_ = true;
            notice("Progress cannot be saved: " + file_.string() +
                   " is a folder, not a save file. Progress from the last good copy is shown, but "
                   "progress will not be saved.");
        } else {
            notice("Progress cannot be saved: " + file_.string() +
                   " is a folder, not a save file; progress will not be saved.");
        }
        return;
    }
    checkJournal();
    OpenResult result = openDatabase(why);
    if (result == OpenResult::Corrupt) {
        // Closing would fold the journal into the broken file and delete it; keep both as found.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        closeDatabase();
        values_.clear();
        std::filesystem::path movedTo;
        if (!moveAside(movedTo)) {
            std::string lastWhy;
            if (readWithoutWriting(lastGoodFile(), lastWhy)) {
                restored_ = true;
                notice("Progress cannot be saved: the save file " + file_.string() + " is damaged (" + why +
                       ") and cannot be moved aside. Progress from the last good copy is shown, but "
                       "progress will not be saved.");
            } else {
                notice("Progress cannot be saved: the save file " + file_.string() + " is unreadable (" +
                       why + ") and cannot be moved aside; progress will not be saved.");
            }
            return;
        }
        recovered_ = true;
        const std::string damaged = "The save file " + file_.string() + " was unreadable (" + why +
                                    "); it was moved to " + movedTo.string();
        if (restoreLastGood()) {
            restored_ = true;
            notice(damaged + ". Progress from the last good copy (the last clean exit) has been restored.");
        } else {
            notice(damaged + " and there is no good copy to restore; the game starts fresh.");
        }
        why.clear();
        result = openDatabase(why);
    }
    if (result == OpenResult::Ok) return;
    // The file is there but cannot be written (a read-only folder or mount, a full disk, a
    // locked file): show the player what it holds and write nothing.
    closeDatabase();
    values_.clear();
    std::string readWhy;
    if (std::filesystem::exists(file_, ec) && readWithoutWriting(file_, readWhy)) {
        notice("Progress cannot be saved: " + file_.string() + " cannot be written (" + why +
               "). Your progress is shown and the game goes on, but progress will not be saved.");
        return;
    }
    notice("Progress cannot be saved: cannot open the save file " + file_.string() + " (" + why +
           "); progress will not be saved.");
}

Store::~Store() {
    closeDatabase();
}

std::filesystem::path Store::lastGoodFile() const {
    return withSuffix(file_, ".last-good");
}

void Store::setNoticeHandler(NoticeHandler handler) {
    noticeSlot() = std::move(handler);
}

void Store::setKeeper(Keeper keeper) {
    keeperSlot() = std::move(keeper);
}

void Store::notice(const std::string& text) {
    logWarning(text);
    if (const NoticeHandler& handler = noticeSlot()) handler("Progress", text);
}

void Store::checkJournal() {
    const std::filesystem::path wal = withSuffix(file_, "-wal");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(wal, ec) || std::filesystem::file_size(wal, ec) == 0) return;
    const std::string damage = journalDamage(wal);
    if (damage.empty()) return;
    // Kept as found; the store then opens with what the journal still holds.
    std::string kept;
    for (int n = 1; n < 1000 && kept.empty(); ++n) {
        const std::filesystem::path copy = withSuffix(wal, ".damaged-" + std::to_string(n));
        if (pathTaken(copy)) continue;
        if (std::filesystem::copy_file(wal, copy, ec))
            kept = copy.string();
        else
            break;
    }
    notice("The save journal " + wal.string() + " was damaged (" + damage +
           "): progress saved after that point in the last session could not be read" +
           (kept.empty() ? std::string(".") : "; the damaged journal is kept as " + kept + "."));
}

bool Store::readWithoutWriting(const std::filesystem::path& from, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) {
        why = "no such file";
        return false;
    }
    closeDatabase();
    values_.clear();
    db_ = openForReading(from, why);
    if (!db_) return false;
    bool ok = false;
    {
        int rc = 0;
        Statement check = prepare(db_, "PRAGMA quick_check", rc);
        ok = rc == SQLITE_OK && sqlite3_step(check.get()) == SQLITE_ROW && columnText(check.get(), 0) == "ok";
        if (!ok) why = "integrity check failed";
    }
    ok = ok && checkShape(why) == OpenResult::Ok && loadAll(why) == OpenResult::Ok;
    // Nothing is ever written through this connection.
    closeDatabase();
    if (!ok) {
        values_.clear();
        return false;
    }
    readOnly_ = true;
    pending_.clear();
    readOnlyValues_ = values_;
    return true;
}

bool Store::restoreLastGood() {
    const std::filesystem::path from = lastGoodFile();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) return false;
    std::string why;
    sqlite3* source = openForReading(from, why);
    if (!source) {
        logWarning("last-good copy " + from.string() + " is unreadable (" + why + ")");
        return false;
    }
    bool good = false;
    {
        int rc = 0;
        Statement check = prepare(source, "PRAGMA quick_check", rc);
        good =
            rc == SQLITE_OK && sqlite3_step(check.get()) == SQLITE_ROW && columnText(check.get(), 0) == "ok";
    }
    const bool copied = good && copyDatabase(source, file_, why);
    sqlite3_close(source);
    if (!copied) {
        logWarning("last-good copy " + from.string() + " cannot be restored (" + (good ? why : "damaged") +
                   ")");
        std::filesystem::remove(file_, ec);
        return false;
    }
    return true;
}

bool Store::checkpoint() {
    if (!db_) return false;
    const bool flushed = flush();
    int rc = 0;
    Statement fold = prepare(db_, "PRAGMA wal_checkpoint(TRUNCATE)", rc);
    if (rc != SQLITE_OK || sqlite3_step(fold.get()) != SQLITE_ROW) return false;
    // The first column is 1 when another connection kept the checkpoint from finishing.
    return flushed && sqlite3_column_int(fold.get(), 0) == 0;
}

void Store::closeCleanly() {
    if (!db_) return;
    if (checkpoint()) {
        // Written beside, then renamed over the old copy: a crash leaves one whole copy or the other.
        const std::filesystem::path target = lastGoodFile();
        const std::filesystem::path fresh = withSuffix(target, ".new");
        std::error_code ec;
        std::filesystem::remove(fresh, ec);
        std::string why;
        if (copyDatabase(db_, fresh, why)) {
            std::filesystem::rename(fresh, target, ec);
            if (ec) why = ec.message();
            syncFolder(target.parent_path());
        }
        if (!why.empty() || ec) {
            logWarning("cannot keep a last-good copy of the progress (" + why + ")");
            std::filesystem::remove(fresh, ec);
        }
    }
    closeDatabase();
}

void Store::closeDatabase() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// A problem of the place (permissions, a full disk, a lock, a folder in the way) leaves the file
// alone; anything else SQLite says about our own fixed statements is a fault of the file's
// contents ("unsupported file format" is a plain SQLITE_ERROR), and the file is moved aside.
Store::OpenResult Store::faultOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
        case SQLITE_NOLFS:
        case SQLITE_INTERRUPT:
            return OpenResult::Unusable;
        default:
            return OpenResult::Corrupt;
    }
}

Store::OpenResult Store::openDatabase(std::string& why) {
    auto fail = [&](int rc) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return faultOf(rc);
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
#ifdef __EMSCRIPTEN__
        // The browser keeps a copy of the one file after each commit: no journal may hold values.
        Statement mode = prepare(db_, "PRAGMA journal_mode=DELETE", rc);
        constexpr const char* kJournal = "delete";
#else
        Statement mode = prepare(db_, "PRAGMA journal_mode=WAL", rc);
        constexpr const char* kJournal = "wal";
#endif
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(mode.get());
        if (rc != SQLITE_ROW) return fail(rc);
        if (!equalsNoCase(columnText(mode.get(), 0), kJournal))
            logOnce(LogLevel::Warning, "store-no-wal", "save file cannot use WAL; using a rollback journal");
        mode.reset();
        rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        // The journal stays small: folded in often and cut back to the limit each time, so that
        // it never holds the disk's last room when a full disk frees up.
        const std::string small = "PRAGMA journal_size_limit=" + std::to_string(kJournalLimitBytes) +
                                  "; PRAGMA wal_autocheckpoint=" + std::to_string(kJournalPages);
        rc = sqlite3_exec(db_, small.c_str(), nullptr, nullptr, nullptr);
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
        return faultOf(rc);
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
        return faultOf(rc);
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
    return faultOf(rc);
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

std::map<std::string, long long> Store::readBack() const {
    if (!db_) return readOnlyValues_;
    std::map<std::string, long long> found;
    int rc = 0;
    Statement select = prepare(db_, "SELECT key, value FROM kv", rc);
    if (rc != SQLITE_OK) return found;
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) continue;
        found[columnText(select.get(), 0)] = sqlite3_column_int64(select.get(), 1);
    }
    return found;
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
        // The values stay in memory and pending: a later flush may still get them out.
        if (!toldFlushFailure_) {
            toldFlushFailure_ = true;
            notice("Progress cannot be saved any more (" + std::string(sqlite3_errmsg(db_)) +
                   "). The game goes on with your progress, but it will not be saved until this is "
                   "fixed.");
        }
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
    if (const Keeper& keep = keeperSlot()) {
        std::string why;
        if (!keep(file_, why)) {
            // Committed here but not kept: pending still, written again by the next flush.
            logOnce(LogLevel::Error, "store-keep:" + why, "keeping progress failed: " + why);
            if (!toldFlushFailure_) {
                toldFlushFailure_ = true;
                notice("Progress cannot be saved any more (" + why +
                       "). The game goes on with your progress, but what you do from now on will not be "
                       "kept.");
            }
            return false;
        }
    }
    pending_.clear();
    // Saving works again: a later failure is told again.
    if (toldFlushFailure_) logInfo("saving progress works again");
    toldFlushFailure_ = false;
    // A checkpoint that could not finish (the disk was full) leaves the journal long: cut it now.
    std::error_code ec;
    const auto journal = std::filesystem::file_size(withSuffix(file_, "-wal"), ec);
    if (!ec && journal > static_cast<std::uintmax_t>(kJournalLimitBytes))
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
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
    if (auto& slot = sharedSlot()) slot->closeCleanly();
    sharedSlot().reset();
}

}  // namespace pine
