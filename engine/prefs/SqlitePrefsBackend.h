#pragma once

#include "engine/prefs/Prefs.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preferences file: one SQLite table
//   prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, i INTEGER, f REAL, s TEXT)
// with kind 0 = int (in i), 1 = float (in f; NULL stands for NaN, which SQLite cannot store), 2 = string (in s).
// A float row also keeps its IEEE bits in i: a REAL column folds -0.0 into 0, and reads must return exactly
// what was written.
// WAL journal; ordinary commits use synchronous=NORMAL, so a killed process keeps every committed batch and
// only a power loss can take the last ones; a durable commit syncs fully.
// Keys and values only ever reach SQLite as bound parameters.
class SqlitePrefsBackend : public Prefs::Backend {
public:
    // Takes an exclusive lock on "<path>.lock" (one running game per data dir), then opens or creates the
    // file. A file SQLite cannot read is moved to "<path>.corrupt-<utc seconds>" and a new one is started.
    // Returns nullptr, after logging why, when another instance holds the lock or no usable file can be made.
    static std::unique_ptr<SqlitePrefsBackend> open(const std::string& path);
    // Why the last open() on this thread returned nullptr, so a caller can tell "another run has it" from
    // "it cannot be opened"; reset by every open().
    struct OpenFailure {
        bool inUse = false;  // another instance holds the lock
        std::string reason;  // empty after a successful open
    };
    static const OpenFailure& lastOpenFailure();
    ~SqlitePrefsBackend() override;

    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    std::vector<std::pair<std::string, Prefs::Value>> loadAll() override;
    void commit(const std::vector<std::pair<std::string, Prefs::Value>>& changed,
                const std::vector<std::string>& erased, bool durable) override;
    void clearAll() override;

private:
    struct Connection;
    SqlitePrefsBackend(std::string path, int lockFd, Connection&& connection);

    [[noreturn]] void fail(const std::string& what, bool rollback);
    void exec(const char* sql, const char* what);

    std::string path_;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    // Rows read while opening (reading them is how the file is checked); handed out by the first loadAll.
    std::optional<std::vector<std::pair<std::string, Prefs::Value>>> preloaded_;
};

}  // namespace engine
