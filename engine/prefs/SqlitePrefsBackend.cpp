#include "engine/prefs/SqlitePrefsBackend.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// How long a statement waits for a lock held by someone else (say, a sqlite3 shell) before giving up.
// Commits run at the end of a frame, so this stays short; a commit that gives up is retried next frame.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, i INTEGER, f REAL, s TEXT)";
constexpr const char* kSelectAll = "SELECT key, kind, i, f, s FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, i = excluded.i, f = excluded.f, s = excluded.s";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

using Rows = std::vector<std::pair<std::string, Prefs::Value>>;

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool pathExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Errors that say the file's contents are not a store this build can use; anything else (busy, I/O,
// full disk, read-only) says nothing against the file, so it is left alone.
bool contentError(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:  // e.g. a "prefs" table with other columns, or something else by that name
        return true;
    default: return false;
    }
}

bool readRow(sqlite3_stmt* st, std::pair<std::string, Prefs::Value>& out) {
    if (sqlite3_column_type(st, 0) == SQLITE_NULL) return false;
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    out.first.assign(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    if (sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
    switch (sqlite3_column_int64(st, 1)) {
    case kKindInt:
        if (sqlite3_column_type(st, 2) != SQLITE_INTEGER) return false;
        out.second = static_cast<int64_t>(sqlite3_column_int64(st, 2));
        return true;
    case kKindFloat: {
        const int type = sqlite3_column_type(st, 3);
        std::optional<float> bits;
        if (sqlite3_column_type(st, 2) == SQLITE_INTEGER)
            bits = std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(st, 2)));
        if (type == SQLITE_NULL) {
            out.second = bits && std::isnan(*bits) ? *bits : std::numeric_limits<float>::quiet_NaN();
        } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            const auto v = static_cast<float>(sqlite3_column_double(st, 3));
            // The bits win only while they agree with the readable value, so a hand edit of f still counts.
            out.second = bits && *bits == v ? *bits : v;
        } else {
            return false;
        }
        return true;
    }
    case kKindString: {
        if (sqlite3_column_type(st, 4) != SQLITE_TEXT) return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
        out.second = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 4)));
        return true;
    }
    default: return false;
    }
}

// Moves an unreadable file, with its journal files, aside under a name nothing else uses. The write-ahead
// log must go with it: left behind, it would be replayed into the fresh file or overwritten by it.
bool quarantine(const std::string& path, std::string& movedTo) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string base = path + ".corrupt-" + std::to_string(seconds);
    std::string target = base;
    for (int n = 1; pathExists(target) || pathExists(target + "-wal") || pathExists(target + "-journal"); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string side = path + suffix;
        if (!pathExists(side)) continue;
        fs::rename(side, target + suffix, ec);
        if (ec) return false;
    }
    fs::remove(path + "-shm", ec);  // only an index of the log; SQLite rebuilds it
    movedTo = target;
    return true;
}

}  // namespace

struct SqlitePrefsBackend::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    Rows rows;
    std::string error;
    bool unreadable = false;

    Connection() = default;
    Connection(Connection&& o) noexcept
        : db(o.db),
          upsert(o.upsert),
          erase(o.erase),
          rows(std::move(o.rows)),
          error(std::move(o.error)),
          unreadable(o.unreadable) {
        o.db = nullptr;
        o.upsert = nullptr;
        o.erase = nullptr;
    }
    Connection& operator=(Connection&&) = delete;
    ~Connection() { close(); }

    void close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        upsert = erase = nullptr;
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    bool failed(int code, bool isContent) {
        error = describe(db, code);
        unreadable = isContent && contentError(code);
        close();
        return false;
    }

    bool step(sqlite3_stmt* st, std::string* firstText) {
        int r;
        bool first = true;
        while ((r = sqlite3_step(st)) == SQLITE_ROW) {
            if (first && firstText) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                *firstText = t ? t : "";
            }
            first = false;
        }
        return r == SQLITE_DONE;
    }

    // Runs `sql`, returning the first column of its first row in `firstText` when asked. `checking` says
    // whether a failure tells about the file's contents (see contentError).
    bool run(const char* sql, std::string* firstText = nullptr, bool checking = true) {
        sqlite3_stmt* st = nullptr;
        int r = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (r != SQLITE_OK) return failed(r, checking);
        const bool ok = step(st, firstText);
        r = sqlite3_finalize(st);
        if (!ok) return failed(r, checking);
        return true;
    }

    bool open(const std::string& path) {
        int r = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (r != SQLITE_OK) {
            // A file that exists but cannot be opened at all (unreadable permissions, not a regular file)
            // is treated like a damaged one: moved aside, never written over.
            const bool exists = pathExists(path);
            failed(r, false);
            unreadable = exists && (r & 0xff) == SQLITE_CANTOPEN;
            return false;
        }
        sqlite3_extended_result_codes(db, 1);
        if (sqlite3_db_readonly(db, "main") == 1) {
            failed(SQLITE_READONLY, false);
            error = "the file is read-only";
            return false;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Everything up to the load only reads, so a file found unusable is moved aside exactly as it was.
        // That includes its log: closing would otherwise checkpoint it into the damaged file and delete it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::string check;
        if (!run("PRAGMA quick_check", &check)) return false;
        if (check != "ok") {
            failed(SQLITE_CORRUPT, true);
            std::replace(check.begin(), check.end(), '\n', ' ');
            error = "integrity check: " + check;
            return false;
        }
        std::string existing;
        if (!run("SELECT type FROM sqlite_master WHERE name = 'prefs'", &existing)) return false;
        if (!existing.empty() && existing != "table") {
            failed(SQLITE_ERROR, true);
            error = "\"prefs\" is a " + existing + ", not a table";
            return false;
        }
        if (!existing.empty() && !load(path)) return false;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        // A file of no pages holds nothing to lose, so setting it up (the switch to the log, which writes the
        // first page through a rollback journal, then the empty table) needs no sync at all: cut short, it is
        // an empty or unreadable file that the next start sets up again. The first sync of the log that holds
        // data also syncs the folder's entry for it, as it would have at its creation.
        std::string pages;
        if (!run("PRAGMA page_count", &pages, false)) return false;
        const bool fresh = pages == "0";
        if (fresh && !run("PRAGMA synchronous=OFF", nullptr, false)) return false;
        std::string mode;
        if (!run("PRAGMA journal_mode=WAL", &mode, false)) return false;
        if (mode != "wal" && mode != "memory")
            logWarning("[engine] prefs: " + path + " runs in journal mode \"" + mode + "\" instead of WAL");
        if (fresh && !run(kCreateTable, nullptr, false)) return false;
        if (!run("PRAGMA synchronous=NORMAL", nullptr, false)) return false;
        if (!run(kCreateTable, nullptr, false)) return false;
        r = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        if (r != SQLITE_OK) return failed(r, false);
        r = sqlite3_prepare_v3(db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &erase, nullptr);
        if (r != SQLITE_OK) return failed(r, false);
        return true;
    }

    bool load(const std::string& path) {
        sqlite3_stmt* st = nullptr;
        int r = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
        if (r != SQLITE_OK) return failed(r, true);
        std::pair<std::string, Prefs::Value> row;
        while ((r = sqlite3_step(st)) == SQLITE_ROW) {
            if (readRow(st, row)) {
                rows.push_back(std::move(row));
            } else {
                // Someone edited the file by hand; the row stays in the file untouched.
                logError("[engine] prefs: ignoring malformed row for key \"" + row.first + "\" in " + path);
            }
            row = {};
        }
        r = sqlite3_finalize(st);
        if (r != SQLITE_OK) return failed(r, true);
        // The writes need the primary key on "key" (the upsert names it); preparing one proves it is there.
        r = sqlite3_prepare_v2(db, kUpsert, -1, &st, nullptr);
        sqlite3_finalize(st);
        if (r != SQLITE_OK) return failed(r, true);
        return true;
    }
};

namespace {

thread_local SqlitePrefsBackend::OpenFailure t_lastOpenFailure;

std::nullptr_t refuseOpen(bool inUse, std::string reason) {
    logError("[engine] prefs: " + reason);
    t_lastOpenFailure = {inUse, std::move(reason)};
    return nullptr;
}

}  // namespace

const SqlitePrefsBackend::OpenFailure& SqlitePrefsBackend::lastOpenFailure() { return t_lastOpenFailure; }

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::open(const std::string& path) {
    t_lastOpenFailure = {};
    if (path == ":memory:") {
        // A private in-memory database (tests): no file to share, so nothing to lock or move aside.
        Connection connection;
        if (!connection.open(path)) return refuseOpen(false, "cannot open an in-memory store: " + connection.error);
        return std::unique_ptr<SqlitePrefsBackend>(new SqlitePrefsBackend(path, -1, std::move(connection)));
    }

    const std::string lockPath = path + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        return refuseOpen(false, "cannot create the lock file " + lockPath + ": " + std::strerror(err));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return refuseOpen(true, "another instance holds " + path);
        return refuseOpen(false, "cannot lock " + lockPath + ": " + std::strerror(err));
    }

    Connection connection;
    if (!connection.open(path)) {
        if (!connection.unreadable) {
            ::close(fd);
            return refuseOpen(false, "cannot open " + path + ": " + connection.error);
        }
        std::string movedTo;
        if (!quarantine(path, movedTo)) {
            ::close(fd);
            return refuseOpen(false, path + " cannot be read (" + connection.error +
                                         ") and could not be moved aside; refusing to overwrite it");
        }
        logError("[engine] prefs: " + path + " cannot be read (" + connection.error + "); moved it to " + movedTo +
                 " and starting with an empty store");
        Connection fresh;
        if (!fresh.open(path)) {
            ::close(fd);
            return refuseOpen(false, "cannot create " + path + ": " + fresh.error);
        }
        return std::unique_ptr<SqlitePrefsBackend>(new SqlitePrefsBackend(path, fd, std::move(fresh)));
    }
    return std::unique_ptr<SqlitePrefsBackend>(new SqlitePrefsBackend(path, fd, std::move(connection)));
}

SqlitePrefsBackend::SqlitePrefsBackend(std::string path, int lockFd, Connection&& connection)
    : path_(std::move(path)),
      lockFd_(lockFd),
      db_(connection.db),
      upsert_(connection.upsert),
      erase_(connection.erase),
      preloaded_(std::move(connection.rows)) {
    connection.db = nullptr;
    connection.upsert = nullptr;
    connection.erase = nullptr;
}

SqlitePrefsBackend::~SqlitePrefsBackend() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    // Closing the last connection checkpoints the log into the main file.
    if (db_) sqlite3_close(db_);
    // The lock goes last, so a successor never sees a half-closed file.
    if (lockFd_ >= 0) ::close(lockFd_);
}

void SqlitePrefsBackend::fail(const std::string& what, bool rollback) {
    std::string message = what + ": " + describe(db_, sqlite3_extended_errcode(db_));
    sqlite3_reset(upsert_);
    sqlite3_reset(erase_);
    if (rollback && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw SqliteError(message);
}

void SqlitePrefsBackend::exec(const char* sql, const char* what) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(what, true);
}

std::vector<std::pair<std::string, Prefs::Value>> SqlitePrefsBackend::loadAll() {
    if (preloaded_) {
        Rows rows = std::move(*preloaded_);
        preloaded_.reset();
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, kSelectAll, -1, &st, nullptr) != SQLITE_OK) fail("load", false);
    Rows rows;
    std::pair<std::string, Prefs::Value> row;
    int r;
    while ((r = sqlite3_step(st)) == SQLITE_ROW) {
        if (readRow(st, row)) rows.push_back(std::move(row));
        row = {};
    }
    sqlite3_finalize(st);
    if (r != SQLITE_DONE) fail("load", false);
    return rows;
}

void SqlitePrefsBackend::commit(const std::vector<std::pair<std::string, Prefs::Value>>& changed,
                                const std::vector<std::string>& erased, bool durable) {
    if (changed.empty() && erased.empty()) {
        if (!durable) return;
        // Nothing new to write, but earlier batches may still sit unsynced in the log: a full checkpoint
        // syncs the log, copies it into the main file and syncs that.
        int logFrames = 0;
        int done = 0;
        const int r = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &done);
        if (r != SQLITE_OK) fail("flush", false);
        return;
    }

    // A durable batch syncs the log at commit; the sync covers every earlier batch in it too.
    if (durable) exec("PRAGMA synchronous=FULL", "flush");
    struct RestoreSync {
        sqlite3* db;
        bool on;
        ~RestoreSync() {
            if (on) sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        }
    } restore{db_, durable};

    exec("BEGIN IMMEDIATE", "commit");
    for (const auto& key : erased) {
        sqlite3_reset(erase_);
        sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(erase_) != SQLITE_DONE) {
            fail("commit (delete \"" + key + "\")", true);
        }
    }
    sqlite3_reset(erase_);
    sqlite3_clear_bindings(erase_);

    for (const auto& [key, value] : changed) {
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const auto* i = std::get_if<int64_t>(&value)) {
            sqlite3_bind_int(upsert_, 2, kKindInt);
            sqlite3_bind_int64(upsert_, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert_, 2, kKindFloat);
            sqlite3_bind_int64(upsert_, 3, static_cast<int64_t>(std::bit_cast<uint32_t>(*f)));
            // NaN binds as NULL (SQLite has no NaN); loading maps NULL back to NaN.
            if (!std::isnan(*f)) sqlite3_bind_double(upsert_, 4, static_cast<double>(*f));
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert_, 2, kKindString);
            sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            fail("commit (write \"" + key + "\")", true);
        }
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);

    exec("COMMIT", "commit");
}

void SqlitePrefsBackend::clearAll() {
    exec("BEGIN IMMEDIATE", "clear");
    exec("DELETE FROM prefs", "clear");
    exec("COMMIT", "clear");
}

}  // namespace engine
