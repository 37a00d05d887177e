/*
 * Checks the behaviour of Prefs itself: typed reads, defaults, deletes, logging and the batching
 * of writes. The PrefsStoreTest cases write through writeAndReopen and read from the store it
 * returns, once in memory and twice through a real file, so one set of expectations covers all
 * three routes. The PrefsBatchTest cases swap the database for a RecordingBackend that notes each
 * successful call in a shared Journal, which shows what a commit hands over and can be told to
 * fail. In both, changes are visible to reads at once but stay pending until a commit, a flush or
 * the destructor.
 */
#include "engine/prefs/Prefs.h"

#include "engine/log/Log.h"
#include "tests/engine/prefs/PrefsTempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using prefs_test::PrefsTempDir;

// Where the values are read back from: the same in-memory store, or a file store reopened after it was
// either committed explicitly or left to the destructor's final commit.
enum class Mode { Memory, FileCommitted, FileClosedUncommitted };

// The result becomes part of the test name, where gtest accepts only letters, digits and
// underscores. The "?" after the switch is reached only by a value outside the enumerators.
std::string modeName(const testing::TestParamInfo<Mode>& info) {
    switch (info.param) {
    case Mode::Memory: return "Memory";
    case Mode::FileCommitted: return "FileCommitted";
    case Mode::FileClosedUncommitted: return "FileClosedUncommitted";
    }
    return "?";
}

class PrefsStoreTest : public testing::TestWithParam<Mode> {
protected:
    // Runs `write` on a new store and returns the store to read from. With `later`, the first writes are
    // committed before `later` runs, so its updates replace rows already in the file.
    std::unique_ptr<Prefs> writeAndReopen(const std::function<void(Prefs&)>& write,
                                          const std::function<void(Prefs&)>& later = {}) {
        // Nothing is reopened in this mode: the store that was written is also the one read. The
        // closing commit leaves it clean, as a freshly opened file store would be, so tests can
        // expect dirty() to be false in each mode.
        if (GetParam() == Mode::Memory) {
            auto p = Prefs::inMemory();
            write(*p);
            if (later) {
                p->commit();
                later(*p);
            }
            p->commit();
            return p;
        }
        EXPECT_TRUE(dir_.ok());
        const std::string path = dir_.file("prefs.db");
        {
            // The scope must end before the reopen below, because a second open of a file that is
            // still held returns null.
            auto p = Prefs::openFile(path);
            EXPECT_NE(p, nullptr);
            // The failure is already recorded; an empty store is returned so that callers can
            // dereference the result without crashing. ASSERT macros cannot be used here, as they
            // need a function returning void.
            if (!p) return Prefs::inMemory();
            write(*p);
            if (later) {
                // Committed in both file modes, so FileClosedUncommitted leaves only the changes
                // made by `later` to the destructor.
                p->commit();
                later(*p);
            }
            if (GetParam() == Mode::FileCommitted) p->commit();
        }
        auto reopened = Prefs::openFile(path);
        EXPECT_NE(reopened, nullptr);
        return reopened ? std::move(reopened) : Prefs::inMemory();
    }

    PrefsTempDir dir_;
};

// None of these defaults equals a value in storedCases, so a getter that falls back cannot be
// mistaken for one that read the stored value. The long default is wider than 32 bits, which would
// expose a narrowing.
constexpr int32_t kIntDef = -12345;
constexpr int64_t kLongDef = 0x7EADBEEF0BADF00Dll;
constexpr float kFloatDef = 6.5f;
const char* const kStringDef = "<default>";

// The alternative held by `value` decides which setter writes the case and which getter must
// return it; the others must give their default.
struct StoredCase {
    std::string key;
    Prefs::Value value;
};

// Sits on the edges where a conversion would lose something. The 32-bit limits are widened before
// 1 is added or subtracted, so long.above32 is 2147483648 and not an overflow. string.nul passes
// its length, since the text would otherwise end at the zero byte, and string.numeric must stay a
// text although it looks like a number.
std::vector<StoredCase> storedCases() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        {"int.zero", int64_t{0}},
        {"int.small", int64_t{42}},
        {"int.negative", int64_t{-7}},
        {"int.max32", int64_t{std::numeric_limits<int32_t>::max()}},
        {"int.min32", int64_t{std::numeric_limits<int32_t>::min()}},
        {"long.above32", int64_t{std::numeric_limits<int32_t>::max()} + 1},
        {"long.below32", int64_t{std::numeric_limits<int32_t>::min()} - 1},
        {"long.max", std::numeric_limits<int64_t>::max()},
        {"long.min", std::numeric_limits<int64_t>::min()},
        {"float.tenth", 0.1f},
        {"float.third", 1.0f / 3.0f},
        {"float.negzero", -0.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.inf", std::numeric_limits<float>::infinity()},
        {"float.neginf", -std::numeric_limits<float>::infinity()},
        {"float.nan", nan},
        {"string.empty", std::string()},
        {"string.plain", std::string("Gold")},
        {"string.utf8", std::string("\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x90 ok")},
        {"string.spaces", std::string("  padded  ")},
        {"string.nul", std::string("a\0b", 3)},
        {"string.numeric", std::string("12345")},
    };
}

// Both limits count as fitting: 2147483647 passes, 2147483648 does not.
bool fitsInt(int64_t v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// Picks the setter from the value, so 42 goes through setInt and 2147483648 through setLong. Both
// are expected back from getLong, as integers share one kind whatever their size.
void writeCase(Prefs& p, const StoredCase& c) {
    if (const auto* i = std::get_if<int64_t>(&c.value)) {
        if (fitsInt(*i))
            p.setInt(c.key, static_cast<int32_t>(*i));
        else
            p.setLong(c.key, *i);
    } else if (const auto* f = std::get_if<float>(&c.value)) {
        p.setFloat(c.key, *f);
    } else {
        p.setString(c.key, std::get<std::string>(c.value));
    }
}

TEST_P(PrefsStoreTest, EachKindReadsBackExactlyAndOtherKindsGiveTheDefault) {
    const auto cases = storedCases();
    auto p = writeAndReopen([&](Prefs& w) {
        for (const auto& c : cases) writeCase(w, c);
    });

    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(p->hasKey(c.key));
        // Exactly one of these three pointers is set for each case, and the expectations below
        // branch on which one it is.
        const auto* i = std::get_if<int64_t>(&c.value);
        const auto* f = std::get_if<float>(&c.value);
        const auto* s = std::get_if<std::string>(&c.value);

        // Done before the capture starts, so the line getLong logs for a float or a text is not
        // counted against getInt.
        EXPECT_EQ(p->getLong(c.key, kLongDef), i ? *i : kLongDef);
        {
            LogCapture cap;
            const int32_t got = p->getInt(c.key, kIntDef);
            // An int that fits is returned without a log line. One that does not, such as
            // 2147483648, must give the default and one error, not a truncated number.
            if (i && fitsInt(*i)) {
                EXPECT_EQ(got, static_cast<int32_t>(*i));
                EXPECT_EQ(cap.count(c.key), 0);
            } else if (i) {
                EXPECT_EQ(got, kIntDef);
                EXPECT_EQ(cap.count(c.key), 1);
                EXPECT_TRUE(cap.contains(LogLevel::Error, c.key));
            } else {
                // Another kind is not silently taken for the default: one line says what was found.
                EXPECT_EQ(got, kIntDef);
                EXPECT_EQ(cap.count(c.key), 1);
                EXPECT_TRUE(cap.contains(LogLevel::Error, std::string(f ? "a float" : "a text") + ", not an int"));
            }
        }
        const float gotF = p->getFloat(c.key, kFloatDef);
        // NaN is unequal even to itself, so it is only checked for being NaN; its exact bits are
        // not compared.
        if (f && std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(gotF));
        } else {
            // Bit for bit: -0.0 must keep its sign and 0.1f must not come back as a widened double.
            EXPECT_EQ(std::bit_cast<uint32_t>(gotF), std::bit_cast<uint32_t>(f ? *f : kFloatDef)) << gotF;
        }
        EXPECT_EQ(p->getString(c.key, kStringDef), s ? *s : std::string(kStringDef));
    }
    // Covers the fallback reads too: returning a default must not store it.
    EXPECT_FALSE(p->dirty()) << "reads must not write";
}

TEST_P(PrefsStoreTest, MissingKeysGiveTheDefaultAndAreNotCreated) {
    auto p = writeAndReopen([](Prefs& w) { w.setInt("Gold", 5); });
    // An absent key, the empty key, and "gold", which differs from the stored "Gold" only in case:
    // keys are matched exactly.
    for (const char* key : {"Missing", "", "gold"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(p->hasKey(key));
        EXPECT_EQ(p->getInt(key, kIntDef), kIntDef);
        EXPECT_EQ(p->getLong(key, kLongDef), kLongDef);
        EXPECT_EQ(p->getFloat(key, kFloatDef), kFloatDef);
        EXPECT_EQ(p->getString(key, kStringDef), kStringDef);
        // Asked again after the getters, since a getter that stored its default would have created
        // the key by now.
        EXPECT_FALSE(p->hasKey(key));
    }
    EXPECT_FALSE(p->dirty());
}

// The kind is replaced together with the value: after the second write the old kind's getter gives
// its default, so no remnant of the first value may be left in the row.
TEST_P(PrefsStoreTest, SetReplacesValueAndKind) {
    auto p = writeAndReopen(
        [](Prefs& w) {
            w.setString("swap.toInt", "text");
            w.setInt("swap.toFloat", 9);
            w.setFloat("swap.toString", 2.5f);
            w.setInt("counter", 1);
        },
        [](Prefs& w) {
            w.setInt("swap.toInt", 5);
            w.setFloat("swap.toFloat", 0.75f);
            w.setString("swap.toString", "now text");
            w.setInt("counter", 2);
            // Two writes of one key in the same batch, over a row already committed as 1: the last
            // one must win.
            w.setInt("counter", 3);
        });
    EXPECT_EQ(p->getInt("swap.toInt", kIntDef), 5);
    EXPECT_EQ(p->getString("swap.toInt", kStringDef), kStringDef);
    EXPECT_EQ(p->getFloat("swap.toFloat", kFloatDef), 0.75f);
    EXPECT_EQ(p->getInt("swap.toFloat", kIntDef), kIntDef);
    EXPECT_EQ(p->getString("swap.toString", kStringDef), "now text");
    EXPECT_EQ(p->getFloat("swap.toString", kFloatDef), kFloatDef);
    EXPECT_EQ(p->getInt("counter", kIntDef), 3);
}

TEST_P(PrefsStoreTest, DeleteKeyRemovesOnlyThatKey) {
    auto p = writeAndReopen(
        [](Prefs& w) {
            w.setInt("a", 1);
            w.setString("b", "two");
            w.setFloat("c", 3.0f);
        },
        [](Prefs& w) {
            // The row for "a" is already committed, so this delete has to reach the store and not
            // merely cancel a pending write.
            w.deleteKey("a");
            // Deleting an absent key must neither fail nor create it.
            w.deleteKey("never.there");
            w.setInt("d", 4);
            w.deleteKey("d");  // set and deleted before any commit
            // Runs before the delete is committed, so it shows that reads already respect pending
            // deletes.
            EXPECT_FALSE(w.hasKey("a"));
        });
    EXPECT_FALSE(p->hasKey("a"));
    EXPECT_EQ(p->getInt("a", kIntDef), kIntDef);
    EXPECT_FALSE(p->hasKey("d"));
    EXPECT_FALSE(p->hasKey("never.there"));
    EXPECT_EQ(p->getString("b", kStringDef), "two");
    EXPECT_EQ(p->getFloat("c", kFloatDef), 3.0f);
}

TEST_P(PrefsStoreTest, DeleteAllClearsEverythingAndTheStoreStaysUsable) {
    auto p = writeAndReopen(
        [](Prefs& w) {
            w.setInt("a", 1);
            w.setString("b", "two");
        },
        [](Prefs& w) {
            w.setInt("pending", 7);  // not yet committed when everything goes
            // Has to drop both the committed rows and the write still waiting in memory; otherwise
            // "pending" would come back with the next commit.
            w.deleteAll();
            EXPECT_FALSE(w.hasKey("a"));
            EXPECT_FALSE(w.hasKey("pending"));
            // Written after the clear and before the commit, so it must survive: the clear may not
            // swallow later writes.
            w.setInt("after", 9);
        });
    EXPECT_FALSE(p->hasKey("a"));
    EXPECT_FALSE(p->hasKey("b"));
    EXPECT_FALSE(p->hasKey("pending"));
    EXPECT_EQ(p->getInt("after", kIntDef), 9);
}

// Runs each TEST_P above three times, with modeName providing the readable suffix.
INSTANTIATE_TEST_SUITE_P(Prefs, PrefsStoreTest,
                         testing::Values(Mode::Memory, Mode::FileCommitted, Mode::FileClosedUncommitted), modeName);

// A reader that asks for one kind and finds another says so in one line: key, value found, default used.
TEST(PrefsKindTest, AnotherKindIsLoggedByEveryGetterAndFindStaysQuiet) {
    auto p = Prefs::inMemory();
    p->setString("text", "1e15");
    // Serves two cases below: an int where a float or a text is asked for, and an int too large
    // for getInt.
    p->setLong("int", 1000000000000000);
    p->setFloat("float", 2.5f);
    p->commit();
    // `read` calls one getter and checks that it returned the default; `line` is the text that
    // call must log.
    struct Case {
        const char* name;
        std::function<void()> read;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"getInt of a text", [&] { EXPECT_EQ(p->getInt("text", 3), 3); },
         "saved \"text\" holds \"1e15\", a text, not an int; using 3"},
        {"getLong of a float", [&] { EXPECT_EQ(p->getLong("float", 4), 4); },
         "saved \"float\" holds 2.5 (float), a float, not an int; using 4"},
        {"getFloat of an int", [&] { EXPECT_EQ(p->getFloat("int", 0.5f), 0.5f); },
         "saved \"int\" holds 1000000000000000, an int, not a float; using 0.5 (float)"},
        {"getString of an int", [&] { EXPECT_EQ(p->getString("int", "0"), "0"); },
         "saved \"int\" holds 1000000000000000, an int, not a text; using \"0\""},
        {"getInt beyond the int range", [&] { EXPECT_EQ(p->getInt("int", 7), 7); },
         "saved \"int\" holds 1000000000000000, outside the int range; using 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of 1 below belongs to this read alone.
        LogCapture cap;
        c.read();
        EXPECT_EQ(cap.count("saved \""), 1);
        EXPECT_TRUE(cap.contains(LogLevel::Error, c.line));
    }
    LogCapture cap;
    // find hands back the stored value without converting it, so there is no wrong kind to report;
    // a missing key gives null, also without a log line.
    for (const char* key : {"text", "int", "float", "missing"}) (void)p->find(key);
    EXPECT_EQ(p->find("missing"), nullptr);
    ASSERT_NE(p->find("float"), nullptr);
    EXPECT_EQ(std::get<float>(*p->find("float")), 2.5f);
    EXPECT_EQ(cap.count("saved"), 0);
    EXPECT_FALSE(p->dirty());
    // Shown texts stay on one line and stay short.
    EXPECT_EQ(Prefs::describe(std::string("a\nb\"c")), "\"a\\x0ab\\\"c\"");
    // Of 100 characters the first 64 are kept, and the dots go inside the closing quote.
    EXPECT_EQ(Prefs::describe(std::string(100, 'x')), "\"" + std::string(64, 'x') + "...\"");
}

// A backend that records what reaches it, to see how writes are batched.
struct Journal {
    // The arguments of one commit call that succeeded; a call told to fail leaves no entry.
    struct Commit {
        std::vector<std::pair<std::string, Prefs::Value>> changed;
        std::vector<std::string> erased;
        bool durable = false;
    };
    // What loadAll returns. A test has to fill it before it creates the store.
    std::vector<std::pair<std::string, Prefs::Value>> initial;
    std::vector<Commit> commits;
    int clears = 0;
    // How many of the next commits are to throw. Each failure counts it down, so 1 means the first
    // attempt fails and the retry succeeds; failClears works the same way.
    int failCommits = 0;
    int failClears = 0;
    bool failLoad = false;
};

// Stands in for the database. The store owns its backend, so the journal is shared with the test,
// which can then still read it after the store and the backend are gone.
class RecordingBackend : public Prefs::Backend {
public:
    explicit RecordingBackend(std::shared_ptr<Journal> j) : j_(std::move(j)) {}
    std::vector<std::pair<std::string, Prefs::Value>> loadAll() override {
        if (j_->failLoad) throw std::runtime_error("unreadable");
        return j_->initial;
    }
    void commit(const std::vector<std::pair<std::string, Prefs::Value>>& changed,
                const std::vector<std::string>& erased, bool durable) override {
        // Throws before anything is recorded, like a transaction that left no trace.
        if (j_->failCommits > 0) {
            --j_->failCommits;
            throw std::runtime_error("disk full");
        }
        Journal::Commit c{changed, erased, durable};
        // The order in which a store hands over its keys is not part of what is tested. Sorting by
        // key lets tests compare whole lists and pick an entry by index.
        std::sort(c.changed.begin(), c.changed.end(), [](auto& x, auto& y) { return x.first < y.first; });
        std::sort(c.erased.begin(), c.erased.end());
        j_->commits.push_back(std::move(c));
    }
    void clearAll() override {
        if (j_->failClears > 0) {
            --j_->failClears;
            throw std::runtime_error("disk full");
        }
        // Counts successful clears only; `initial` is left as it was.
        ++j_->clears;
    }

private:
    std::shared_ptr<Journal> j_;
};

class PrefsBatchTest : public testing::Test {
protected:
    // Shared by each store that make() creates within one test, so a second store sees the same
    // contents and adds to the same list of commits.
    std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
    std::unique_ptr<Prefs> make() { return std::make_unique<Prefs>(std::make_unique<RecordingBackend>(journal_)); }

    // Keys of one recorded commit, in sorted order. An index without a commit throws through at(),
    // so tests assert the number of commits first.
    std::vector<std::string> changedKeys(size_t commit) const {
        std::vector<std::string> keys;
        for (const auto& [k, v] : journal_->commits.at(commit).changed) keys.push_back(k);
        return keys;
    }
};

using Keys = std::vector<std::string>;

TEST_F(PrefsBatchTest, WritesReachTheBackendOnlyAtCommitAsOneBatchOfLatestValues) {
    auto p = make();
    EXPECT_FALSE(p->dirty());
    // Fifty writes of one key must collapse into a single entry with the value 50.
    for (int gold = 1; gold <= 50; ++gold) p->setInt("Gold", gold);
    p->setFloat("Volume", 0.5f);
    p->setString("Name", "Ore");
    EXPECT_TRUE(p->dirty());
    // Being dirty alone sends nothing to the backend.
    EXPECT_TRUE(journal_->commits.empty());

    p->commit();
    ASSERT_EQ(journal_->commits.size(), 1u);
    const auto& c = journal_->commits[0];
    EXPECT_FALSE(c.durable);
    EXPECT_TRUE(c.erased.empty());
    EXPECT_EQ(changedKeys(0), (Keys{"Gold", "Name", "Volume"}));
    // Gold sorts before Name and Volume, so it is entry 0.
    EXPECT_EQ(std::get<int64_t>(c.changed[0].second), 50);
    EXPECT_FALSE(p->dirty());

    p->commit();  // a frame without writes costs nothing
    EXPECT_EQ(journal_->commits.size(), 1u);

    p->setInt("Gold", 51);
    p->commit();
    ASSERT_EQ(journal_->commits.size(), 2u);
    // Only the key written since the last commit is sent, not the whole store.
    EXPECT_EQ(changedKeys(1), (Keys{"Gold"}));
}

TEST_F(PrefsBatchTest, FlushIsDurableEvenWithNothingPending) {
    auto p = make();
    p->setInt("Gold", 1);
    p->flush();
    ASSERT_EQ(journal_->commits.size(), 1u);
    EXPECT_TRUE(journal_->commits[0].durable);
    EXPECT_EQ(changedKeys(0), (Keys{"Gold"}));
    // Earlier ordinary commits may not be synced yet, so a clean flush still reaches the backend.
    p->flush();
    ASSERT_EQ(journal_->commits.size(), 2u);
    EXPECT_TRUE(journal_->commits[1].durable);
    // The empty batch is passed on for its durable flag alone; an ordinary commit with nothing
    // pending never reaches the backend.
    EXPECT_TRUE(journal_->commits[1].changed.empty());
}

// A key may be in `changed` or in `erased`, not in both. "a" is set and then deleted, so it ends
// up as an erase; "b" is deleted and then set, so its erase is dropped. With "b" in both lists,
// the result would depend on which one the backend applied first.
TEST_F(PrefsBatchTest, SetAndDeleteOfOneKeyInOneFrameKeepOnlyTheLast) {
    auto p = make();
    p->setInt("a", 1);
    p->deleteKey("a");
    p->deleteKey("b");
    p->setInt("b", 2);
    p->commit();
    ASSERT_EQ(journal_->commits.size(), 1u);
    EXPECT_EQ(changedKeys(0), (Keys{"b"}));
    EXPECT_EQ(journal_->commits[0].erased, (Keys{"a"}));
}

TEST_F(PrefsBatchTest, DestructorCommitsWhatIsPending) {
    // The temporary store dies at the end of this statement, so the commit is already recorded on
    // the next line.
    make()->setString("LAST_DATE_TIME", "now");
    ASSERT_EQ(journal_->commits.size(), 1u);
    EXPECT_EQ(changedKeys(0), (Keys{"LAST_DATE_TIME"}));
}

TEST_F(PrefsBatchTest, FailedCommitIsLoggedAndRetriedWithLaterWrites) {
    auto p = make();
    // Makes only the first commit throw.
    journal_->failCommits = 1;
    p->setInt("Gold", 1);
    p->deleteKey("Old");
    {
        LogCapture cap;
        p->commit();
        EXPECT_TRUE(cap.contains(LogLevel::Error, "commit failed"));
        EXPECT_TRUE(cap.contains("disk full"));
    }
    // The failure must not throw out of commit() or drop the batch: the store stays dirty and
    // still answers with the unsaved value.
    EXPECT_TRUE(p->dirty());
    EXPECT_TRUE(journal_->commits.empty());
    EXPECT_EQ(p->getInt("Gold", 0), 1);

    p->setInt("Gold", 2);
    p->setInt("Gems", 3);
    p->commit();
    ASSERT_EQ(journal_->commits.size(), 1u);
    // One batch now holds the rest of the failed one and the new writes. Gold was pending as 1 and
    // is sent only as 2; in sorted order it is entry 1, after Gems. The delete of Old is repeated
    // as well.
    EXPECT_EQ(changedKeys(0), (Keys{"Gems", "Gold"}));
    EXPECT_EQ(std::get<int64_t>(journal_->commits[0].changed[1].second), 2);
    EXPECT_EQ(journal_->commits[0].erased, (Keys{"Old"}));
    EXPECT_FALSE(p->dirty());
}

TEST_F(PrefsBatchTest, FailedClearFallsBackToDeletingTheKnownKeys) {
    // Two keys come from the backend, while "c" is set below and never committed. The fallback has
    // to cover both sorts.
    journal_->initial = {{"a", int64_t{1}}, {"b", std::string("x")}};
    auto p = make();
    p->setInt("c", 3);
    journal_->failClears = 1;
    {
        LogCapture cap;
        p->deleteAll();
        EXPECT_TRUE(cap.contains(LogLevel::Error, "clearing the store failed"));
    }
    // For readers the keys are gone at once, even though the backend still holds them; dirty()
    // shows that the deletes are owed.
    EXPECT_FALSE(p->hasKey("a"));
    EXPECT_TRUE(p->dirty());
    p->commit();
    ASSERT_EQ(journal_->commits.size(), 1u);
    EXPECT_TRUE(journal_->commits[0].changed.empty());
    // The fallback sends an erase for each key known at the time, including "c", whose pending
    // write is cancelled so that nothing is left in `changed`.
    EXPECT_EQ(journal_->commits[0].erased, (Keys{"a", "b", "c"}));

    p->deleteAll();  // healthy backend: cleared at once, nothing left for the next commit
    // The first, failed attempt was not counted, so this is the only clear.
    EXPECT_EQ(journal_->clears, 1);
    EXPECT_FALSE(p->dirty());
}

TEST_F(PrefsBatchTest, StartsFromTheBackendContentsOrEmptyWhenTheyCannotBeLoaded) {
    journal_->initial = {{"Gold", int64_t{10}}, {"Name", std::string("Ore")}};
    {
        auto p = make();
        EXPECT_EQ(p->getInt("Gold", 0), 10);
        EXPECT_EQ(p->getString("Name", ""), "Ore");
        // Loading the contents does not count as writing them, so a new store starts clean.
        EXPECT_FALSE(p->dirty());
    }
    journal_->failLoad = true;
    // Has to exist before make(), because the contents are loaded, and a failure logged, while the
    // store is being constructed.
    LogCapture cap;
    auto p = make();
    EXPECT_TRUE(cap.contains(LogLevel::Error, "cannot load"));
    // The journal still lists Gold as 10, but the load threw, so the store starts empty. It must
    // go on working from memory instead of refusing writes.
    EXPECT_FALSE(p->hasKey("Gold"));
    p->setInt("Gold", 1);
    EXPECT_EQ(p->getInt("Gold", 0), 1);
}

}  // namespace
