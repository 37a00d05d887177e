/*
 * Checks the file-backed side of Prefs: what lands in the SQLite file, when it lands there, and
 * what happens when the file is damaged, locked or left behind by a killed process. Most tests
 * write through Prefs::openFile and then look at the same path through RawDb or readFile, so the
 * store is not left to vouch for itself. Scopes matter throughout: a Prefs commits and gives up
 * its hold on the file when destroyed, and the same path cannot be opened again before that. Tests
 * that fork leave the child through _exit or a signal, so no destructor runs there.
 */
#include "engine/prefs/Prefs.h"

#include "engine/log/Log.h"
#include "tests/engine/prefs/PrefsTempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using prefs_test::PrefsTempDir;

// A second, independent connection to the file: what the sqlite3 shell (or a tester) would see.
class RawDb {
public:
    explicit RawDb(const std::string& path, bool create = false) {
        // Without `create` a missing file is an open error, so a test that looks at the wrong path
        // fails instead of inspecting a new, empty database.
        const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
            // SQLite normally hands back a handle even when the open fails, so it has to be
            // closed, and only after sqlite3_errmsg has read from it. The null left in db_ makes
            // exec return false and text return nullopt from then on.
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~RawDb() {
        if (db_) sqlite3_close(db_);
    }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Gives no message of its own on failure; callers wrap it in ASSERT_TRUE where the statement
    // must succeed.
    bool exec(const std::string& sql) {
        return db_ && sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // First column of the first row of `sql`, with `key` bound to ?1 when given; nullopt for no row.
    std::optional<std::string> text(const std::string& sql, const std::optional<std::string>& key = {}) {
        if (!db_) return std::nullopt;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return std::nullopt;
        }
        // Binding passes the key as data, so quotes in it need no escaping, and SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        if (key) sqlite3_bind_text(st, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
        std::optional<std::string> out;
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // A SQL NULL comes out as an empty string, which keeps it apart from the nullopt of a
            // missing row. The length is asked for after the text, so it is the byte length of the
            // UTF-8 form just fetched.
            out = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
        return out;
    }

    // Works for any query whose first column is an integer, such as the rootpage lookup further
    // down. No row or a failed query gives -1, which no real count can equal.
    long long count(const std::string& sql = "SELECT count(*) FROM prefs") {
        auto t = text(sql);
        return t ? std::stoll(*t) : -1;
    }

private:
    sqlite3* db_ = nullptr;
};

// Reads the main file alone, without any "-wal" beside it; the flush test depends on that. A file
// that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class PrefsFileTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running. Without a directory, path_ would be
    // "/prefs.db", outside any temporary directory.
    void SetUp() override { ASSERT_TRUE(dir_.ok()); }
    // Must stay declared before path_, whose initializer calls dir_.file().
    PrefsTempDir dir_;
    std::string path_ = dir_.file("prefs.db");
};

TEST_F(PrefsFileTest, FileIsReadableWithPlainSql) {
    {
        // No commit is called: leaving the scope destroys the store, and its final commit writes
        // the three rows.
        auto p = Prefs::openFile(path_);
        ASSERT_NE(p, nullptr);
        p->setString("LAST_DATE_TIME", "2024-05-01 10:00:00");
        p->setLong("GuardianExp", 5000000000ll);
        p->setFloat("MusicVolume", 0.25f);
    }
    RawDb raw(path_);
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    // The stored schema text is compared whole, so even a change of spacing in the CREATE
    // statement fails here.
    EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, i INTEGER, f REAL, s TEXT)");
    // The query a tester types into the sqlite3 shell.
    EXPECT_EQ(raw.text("select s from prefs where key='LAST_DATE_TIME'"), "2024-05-01 10:00:00");
    // The kind column tells which value column counts: 0 for i, 1 for f, 2 for s. 5000000000 does
    // not fit 32 bits, so a narrowed integer would show, and 0.25 is exact in binary, so its text
    // form has no stray digits.
    EXPECT_EQ(raw.text("select kind || ':' || i from prefs where key='GuardianExp'"), "0:5000000000");
    EXPECT_EQ(raw.text("select kind || ':' || f from prefs where key='MusicVolume'"), "1:0.25");
    EXPECT_EQ(raw.text("select kind from prefs where key='LAST_DATE_TIME'"), "2");
    EXPECT_EQ(raw.count(), 3);
}

TEST_F(PrefsFileTest, SetWritesNothingToTheFileUntilCommit) {
    auto p = Prefs::openFile(path_);
    ASSERT_NE(p, nullptr);
    // Open at the same time as the store, so each count shows what has really reached the file at
    // that moment.
    RawDb raw(path_);
    p->setInt("Gold", 1);
    p->setInt("Gems", 1);
    EXPECT_EQ(raw.count(), 0);
    p->commit();
    EXPECT_EQ(raw.count(), 2);
    p->setInt("Gold", 2);
    p->deleteKey("Gems");
    // Both the replaced value and the deletion are still held in memory: the file keeps Gold at 1
    // and has two rows until the next commit.
    EXPECT_EQ(raw.text("SELECT i FROM prefs WHERE key = 'Gold'"), "1");
    EXPECT_EQ(raw.count(), 2);
    p->commit();
    EXPECT_EQ(raw.text("SELECT i FROM prefs WHERE key = 'Gold'"), "2");
    EXPECT_EQ(raw.count(), 1);
    p->deleteAll();
    // Unlike set and deleteKey, deleteAll reaches the file at once, with no commit in between.
    EXPECT_EQ(raw.count(), 0);
}

TEST_F(PrefsFileTest, FlushWithNothingPendingFoldsTheLogIntoTheMainFile) {
    auto p = Prefs::openFile(path_);
    ASSERT_NE(p, nullptr);
    p->setString("Gold", "77");
    p->commit();
    // An ordinary commit lives in the log until a checkpoint: the main file alone does not have it yet.
    const std::string copy = dir_.file("copy.db");
    writeFile(copy, readFile(path_));
    {
        RawDb raw(copy);
        // Even the table is absent from the copy, since its creation is still only in the log as
        // well.
        EXPECT_EQ(raw.count("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), 0);
    }
    // Nothing is pending after the commit, so a flush that returned early for a clean store would
    // leave the copy below without the row.
    p->flush();
    writeFile(copy, readFile(path_));
    RawDb raw(copy);
    EXPECT_EQ(raw.text("SELECT s FROM prefs WHERE key = 'Gold'"), "77");
}

TEST_F(PrefsFileTest, KeysAndValuesWithSqlSyntaxRoundTrip) {
    const std::vector<std::string> hostile = {
        "a'; DROP TABLE prefs; --", "'); DELETE FROM prefs; --",         "x\" OR \"1\"=\"1",
        "Gold' OR '1'='1",          "semi;colon -- comment /* block */",
    };
    {
        auto p = Prefs::openFile(path_);
        ASSERT_NE(p, nullptr);
        p->setInt("Gold", 100);
        p->commit();
        // The value carries a quote and a statement too, so both the key and the text column are
        // put to the test.
        for (const auto& k : hostile) p->setString(k, k + " => '; DROP TABLE prefs; --");
        p->commit();
        // Each key gets one extra quote, so none exists. The store's destructor commits these
        // deletes, and the row count below would drop if one matched.
        for (const auto& k : hostile) p->deleteKey(k + "'");  // deletes of look-alike keys must hit nothing
    }
    {
        RawDb raw(path_);
        EXPECT_EQ(raw.count("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), 1);
        // One row for Gold plus the five hostile keys makes 6.
        EXPECT_EQ(raw.count(), static_cast<long long>(1 + hostile.size()));
        for (const auto& k : hostile)
            EXPECT_EQ(raw.text("SELECT s FROM prefs WHERE key = ?1", k), k + " => '; DROP TABLE prefs; --");
    }
    auto p = Prefs::openFile(path_);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getInt("Gold", 0), 100);
    for (const auto& k : hostile) EXPECT_EQ(p->getString(k, ""), k + " => '; DROP TABLE prefs; --") << k;
}

// How the child process ends after its last commit.
enum class Ending { CommitThenKill, FlushThenKill, CommitThenExit };

TEST_F(PrefsFileTest, CommittedWritesSurviveAProcessKilledWithoutCleanup) {
    for (Ending ending : {Ending::CommitThenKill, Ending::FlushThenKill, Ending::CommitThenExit}) {
        // Each ending gets its own directory, so rows or moved files from one round cannot affect
        // the next.
        PrefsTempDir dir;
        ASSERT_TRUE(dir.ok());
        const std::string path = dir.file("prefs.db");
        SCOPED_TRACE(static_cast<int>(ending));

        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child reports through exit codes instead of assertions, because a failure
            // recorded in its copy of the test state would never reach the parent: 3 means the
            // store did not open, 4 that the signal did not end the process.
            auto p = Prefs::openFile(path);
            if (!p) _exit(3);
            p->setString("Gold", "123456");
            p->setInt("Level", 7);
            // The end of a frame.
            if (ending == Ending::FlushThenKill)
                p->flush();
            else
                p->commit();
            // Writes of the frame in progress when the process dies.
            p->setString("Gold", "999");
            // These two writes are never committed. If they turned up later, Gold would read 999
            // and a third row would exist.
            p->setInt("Unsaved", 1);
            // _exit skips destructors, so the store's final commit does not run and the child does
            // not remove the directory the parent still needs.
            if (ending == Ending::CommitThenExit) _exit(0);
            raise(SIGKILL);
            _exit(4);
        }
        int status = 0;
        // The parent opens the file only after the child is gone, so the child can no longer hold
        // it.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (ending == Ending::CommitThenExit) {
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << "child exit status " << WEXITSTATUS(status);
            ASSERT_EQ(WTERMSIG(status), SIGKILL);
        }

        {
            // Set up before the open so that messages from recovery are caught; leftovers of a
            // killed process must not be reported as errors.
            LogCapture cap;
            auto p = Prefs::openFile(path);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->getString("Gold", ""), "123456");
            EXPECT_EQ(p->getInt("Level", 0), 7);
            EXPECT_FALSE(p->hasKey("Unsaved"));
            EXPECT_FALSE(cap.contains(LogLevel::Error, "prefs"));
        }
        // Recovery must go through the log, not through moving the file aside and starting empty.
        EXPECT_TRUE(dir.entries("prefs.db.corrupt").empty());
        RawDb raw(path);
        EXPECT_EQ(raw.text("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(raw.count(), 2);
    }
}

// One way to spoil a file. `make` writes the main file; the loop in the test then writes `wal`
// beside it, unless that is empty.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
    // Bytes of a write-ahead log left next to the damaged file, if any.
    std::string wal = {};
};

std::string pseudoRandomBytes(size_t n) {
    std::string bytes(n, '\0');
    // A xorshift generator with a fixed start value, so each run damages files with the same
    // bytes. The start value must not be zero, because shifts and xors of zero stay zero.
    uint32_t x = 2463534242u;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<char>(x & 0xFF);
    }
    return bytes;
}

// Builds a healthy database for the caller to damage. The connection closes on return, so the rows
// are in the main file when the caller reads it back. An ASSERT in here ends only this function,
// not the calling test.
void makeDatabase(const std::string& path, const std::string& schema, int rows) {
    RawDb raw(path, true);
    ASSERT_TRUE(raw.exec(schema));
    // One transaction around the inserts spares a disk sync for each of up to 3000 rows.
    ASSERT_TRUE(raw.exec("BEGIN"));
    for (int n = 0; n < rows; ++n) {
        // The first row is always Gold, the key the test later expects to be gone from the fresh
        // store.
        const std::string key = n == 0 ? "Gold" : "Key" + std::to_string(n);
        ASSERT_TRUE(raw.exec("INSERT INTO prefs VALUES('" + key + "', 2, NULL, NULL, '" +
                             std::string(120, static_cast<char>('a' + n % 26)) + "')"));
    }
    ASSERT_TRUE(raw.exec("COMMIT"));
}

// Same text as the schema checked in FileIsReadableWithPlainSql, so these databases differ from a
// real store only by the damage done to them.
const char* const kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, i INTEGER, f REAL, s TEXT)";

TEST_F(PrefsFileTest, UnreadableFileIsMovedAsideLoggedAndPlayStartsEmpty) {
    const std::vector<Damage> cases = {
        {"text", [](const std::string& p) { writeFile(p, "this is not a database\n"); }},
        {"random bytes", [](const std::string& p) { writeFile(p, pseudoRandomBytes(8192)); }},
        {"pages overwritten",
         [](const std::string& p) {
             makeDatabase(p, kSchema, 3000);
             std::string bytes = readFile(p);
             ASSERT_GT(bytes.size(), 5u * 4096);
             // Overwrites bytes 4096 to 20479, which are pages 2 to 5 at a page size of 4096. Page
             // 1 stays intact, so the header still looks valid and the damage shows only when
             // table pages are read.
             for (size_t i = 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             writeFile(p, bytes);
         }},
        {"index pages overwritten",
         [](const std::string& p) {
             // The rows stay readable by a plain scan; only the key index is damaged, which would make every
             // later write fail.
             makeDatabase(p, kSchema, 3000);
             long long root = 0;
             {
                 RawDb raw(p);
                 // SQLite creates this index itself for the TEXT PRIMARY KEY.
                 root = raw.count("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
             }
             // Page 1 holds the schema table, so an index root is always above it; the check also
             // stops on the -1 of a failed lookup.
             ASSERT_GT(root, 1);
             std::string bytes = readFile(p);
             // Pages are numbered from 1, so a root of 3 covers bytes 8192 to 12287.
             for (size_t i = (root - 1) * 4096; i < static_cast<size_t>(root) * 4096 && i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>(0xA5);
             writeFile(p, bytes);
         }},
        {"text with a log beside it", [](const std::string& p) { writeFile(p, pseudoRandomBytes(4096)); },
         pseudoRandomBytes(9000)},
        {"foreign prefs table",
         [](const std::string& p) {
             // A perfectly valid database, but with other columns: it must be treated like a
             // damaged one.
             RawDb raw(p, true);
             ASSERT_TRUE(raw.exec("CREATE TABLE prefs(name TEXT, value TEXT)"));
             ASSERT_TRUE(raw.exec("INSERT INTO prefs VALUES('Gold', '5')"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsTempDir dir;
        ASSERT_TRUE(dir.ok());
        const std::string path = dir.file("prefs.db");
        c.make(path);
        if (!c.wal.empty()) writeFile(path + "-wal", c.wal);
        const std::string original = readFile(path);
        // An empty file counts as a new store, so a `make` that wrote nothing would test the wrong
        // thing.
        ASSERT_FALSE(original.empty());

        // Taken on both sides of the open, so the stamp in the new name must lie between the two.
        // Whole seconds can be equal, hence the inclusive comparisons below.
        const auto before = static_cast<long long>(std::time(nullptr));
        {
            LogCapture cap;
            auto p = Prefs::openFile(path);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(cap.contains(LogLevel::Error, "cannot be read"));
            EXPECT_FALSE(p->hasKey("Gold"));
            // Left for the destructor to commit; the reopen at the end of the loop looks for this
            // value.
            p->setInt("Gold", 5);
        }
        const auto after = static_cast<long long>(std::time(nullptr));

        // The damaged file is kept byte for byte under a time-stamped name, its log beside it: a log left
        // at the old name would be replayed into, or overwritten by, the new file.
        auto moved = dir.entries("prefs.db.corrupt-");
        // Directory order is unspecified. Sorted, the shorter name comes first, so moved[0] is the
        // database and moved[1] its log.
        std::sort(moved.begin(), moved.end());
        ASSERT_EQ(moved.size(), c.wal.empty() ? 1u : 2u);
        if (!c.wal.empty()) {
            EXPECT_EQ(moved[1], moved[0] + "-wal");
            EXPECT_TRUE(readFile(dir.file(moved[1])) == c.wal) << "the log was not kept";
        }
        const std::string stamp = moved[0].substr(std::string("prefs.db.corrupt-").size());
        ASSERT_FALSE(stamp.empty());
        // Also guards the std::stoll calls below, which throw on text that does not start with a
        // number.
        ASSERT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << moved[0];
        EXPECT_GE(std::stoll(stamp), before);
        EXPECT_LE(std::stoll(stamp), after);
        const std::string kept = readFile(dir.file(moved[0]));
        EXPECT_EQ(kept.size(), original.size());
        // Compared inside EXPECT_TRUE, so a mismatch prints the message and not kilobytes of
        // binary data.
        EXPECT_TRUE(kept == original) << "the moved file differs from the damaged one";

        // The new file is a working store, and it is not taken for damaged next time.
        LogCapture cap;
        auto p = Prefs::openFile(path);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getInt("Gold", 0), 5);
        EXPECT_FALSE(cap.contains(LogLevel::Error, "prefs"));
        EXPECT_EQ(dir.entries("prefs.db.corrupt-").size(), moved.size());
    }
}

TEST_F(PrefsFileTest, EmptyFileIsANewStoreNotADamagedOne) {
    // SQLite itself accepts a file of zero bytes as an empty database.
    writeFile(path_, "");
    LogCapture cap;
    auto p = Prefs::openFile(path_);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(cap.contains(LogLevel::Error, "prefs"));
    EXPECT_TRUE(dir_.entries("prefs.db.corrupt").empty());
}

TEST_F(PrefsFileTest, SecondOpenOfTheSameFileIsRefusedUntilTheFirstCloses) {
    auto first = Prefs::openFile(path_);
    ASSERT_NE(first, nullptr);
    {
        LogCapture cap;
        EXPECT_EQ(Prefs::openFile(path_), nullptr);
        EXPECT_TRUE(cap.contains(LogLevel::Error, "[engine] prefs: another instance holds " + path_));
    }

    // Another process is refused the same way.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The exit code turns the result around: 0 when the open was refused, 1 when it succeeded.
    // _exit also keeps the child from destroying its inherited copy of `first`.
    if (pid == 0) _exit(Prefs::openFile(path_) ? 1 : 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process was let in";

    first->setInt("Gold", 3);
    first->commit();
    // Destroying the store is what gives up its hold; the commit alone does not.
    first.reset();

    auto again = Prefs::openFile(path_);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getInt("Gold", 0), 3);
}

TEST_F(PrefsFileTest, InMemoryDatabasesAreNotLockedAgainstEachOther) {
    auto a = Prefs::openFile(":memory:");
    // A lock keyed on the name would refuse this second open, as both use the same one. They are
    // separate databases, so b must not see a's Gold.
    auto b = Prefs::openFile(":memory:");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    a->setInt("Gold", 1);
    a->commit();
    EXPECT_EQ(a->getInt("Gold", 0), 1);
    EXPECT_FALSE(b->hasKey("Gold"));
}

TEST_F(PrefsFileTest, CommitBlockedByAnotherWriterIsLoggedAndRetried) {
    auto p = Prefs::openFile(path_);
    ASSERT_NE(p, nullptr);
    RawDb other(path_);
    // Takes SQLite's write lock right away, without waiting for a first write, so the store's
    // commit cannot get it.
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));

    p->setInt("Gold", 5);
    {
        LogCapture cap;
        p->commit();
        EXPECT_TRUE(cap.contains(LogLevel::Error, "commit failed"));
    }
    EXPECT_TRUE(p->dirty());
    // Reads come from memory, so the new value stays visible although the file does not have it.
    EXPECT_EQ(p->getInt("Gold", 0), 5);

    // Ends the blocking transaction. The next commit has to carry Gold from the failed attempt
    // together with the newly set Gems.
    ASSERT_TRUE(other.exec("ROLLBACK"));
    p->setInt("Gems", 2);
    {
        LogCapture cap;
        p->commit();
        EXPECT_FALSE(cap.contains(LogLevel::Error, "prefs"));
    }
    EXPECT_FALSE(p->dirty());
    EXPECT_EQ(other.text("SELECT i FROM prefs WHERE key = 'Gold'"), "5");
    EXPECT_EQ(other.text("SELECT i FROM prefs WHERE key = 'Gems'"), "2");
}

}  // namespace
