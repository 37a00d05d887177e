// The data dir: --fresh removes only what the game wrote, and a path the game must not write to is refused
// before anything is written. Every case runs on folders made fresh under the temp dir.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/DataDir.h"
#include "game/core/GameApp.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::quoted;
using testing_support::runProgram;

// Gives each test a root folder of its own. `outside` sits next to the data dir, not in it, so a
// test can tell when a deletion has followed a link out of the dir.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern has to be a string that can be
        // written to; afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "strata-datadir-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Only a path so far: the tests create the folder themselves, which lets one of them start
        // without it.
        data = root / "data";
        outside = root / "outside.txt";
        write(outside, "not the game's");
    }
    void TearDown() override {
        // With an error code a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before a program is started on it. The parent folder must exist.
    static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    // A file that cannot be opened reads as an empty string, not as an error.
    static std::string read(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every entry below `dir` (symlinks not followed) with its kind and, for files, its contents.
    static std::map<std::string, std::string> snapshot(const fs::path& dir) {
        // The map sorts its keys, so two snapshots compare equal whatever order the file system
        // lists the entries in.
        std::map<std::string, std::string> out;
        for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
            const std::string rel = fs::relative(it->path(), dir).string();
            // The link check has to come first: is_directory follows links and would record a link
            // to a folder as a plain folder.
            if (it->is_symlink())
                out[rel] = "-> " + fs::read_symlink(it->path()).string();
            else if (it->is_directory())
                out[rel] = "folder";
            else
                out[rel] = read(it->path());
        }
        return out;
    }
    // A data dir as a run leaves it, with a store moved aside by an earlier run.
    void makeGameDir() {
        fs::create_directories(data);
        write(data / "prefs.db", "store");
        write(data / "prefs.db-wal", "log");
        write(data / "prefs.db.lock", "");
        write(data / "strata.log", "old log");
        write(data / "prefs.db.corrupt-1700000000", "damaged");
        write(data / "prefs.db.corrupt-1700000000-2-wal", "damaged log");
    }
    // Runs the real program for one frame with --fresh, so the clean-up is tested together with
    // the start that follows it.
    testing_support::ProgramRun fresh(const fs::path& dir) {
        return runProgram("--headless --frames 1 --fresh --data-dir " + quoted(dir.string()));
    }

    fs::path root, data, outside;
};

TEST_F(DataDirTest, TheGamesOwnNamesAreKnownAndNothingElse) {
    // The store's name is taken from PrefsPath, so the names built on it below follow the game's
    // own; the folder passed in is dropped by filename().
    const std::string store = fs::path(game::GameApp::PrefsPath("any")).filename().string();
    for (const std::string& own :
         {store, store + "-wal", store + "-shm", store + "-journal", store + ".lock", std::string("strata.log"),
          store + ".corrupt-1700000000", store + ".corrupt-1700000000-2", store + ".corrupt-1700000000-wal",
          store + ".corrupt-1700000000-12-journal"})
        EXPECT_TRUE(DataDir::IsGameFile(own)) << own;
    // After ".corrupt-" comes a number, then optionally a second number, then optionally a suffix
    // such as -wal or -journal. So "-1700000000-12-journal" is accepted above, while "-1-2-3" has
    // one number too many, "-1-" ends in a bare dash and "-1-shm" has a suffix that is not taken
    // here.
    for (const std::string& foreign : {std::string(), std::string("notes.txt"), store + ".bak", store + ".corrupt-",
                                       store + ".corrupt-abc", store + ".corrupt-1-2-3", store + ".corrupt-1-shm",
                                       store + ".corrupt-1-", std::string("strata.log.1"), std::string("x") + store})
        EXPECT_FALSE(DataDir::IsGameFile(foreign)) << foreign;
}

TEST_F(DataDirTest, FreshRemovesTheGamesFilesAndOnlyTheLinkOfASymlink) {
    makeGameDir();
    // The name must be free first, since create_symlink fails on an existing entry.
    fs::remove(data / "strata.log");
    fs::create_symlink(outside, data / "strata.log");
    const auto run = fresh(data);
    ASSERT_EQ(run.code, 0) << run.errors;
    // The moved-aside stores are the ones to look for: the new run creates a prefs.db of its own,
    // so that name would prove nothing.
    EXPECT_FALSE(fs::exists(data / "prefs.db.corrupt-1700000000"));
    EXPECT_FALSE(fs::exists(data / "prefs.db.corrupt-1700000000-2-wal"));
    // The link went; the file it pointed at is untouched, and the new run's log is a file of its own.
    EXPECT_EQ(read(outside), "not the game's");
    EXPECT_FALSE(fs::is_symlink(data / "strata.log"));
    EXPECT_NE(read(data / "strata.log"), "old log");
}

// The first run gets a path that was never created, the second a folder that exists but holds
// nothing; neither may count as a refusal.
TEST_F(DataDirTest, FreshOnAMissingOrEmptyDirStarts) {
    auto run = fresh(data);
    EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_TRUE(fs::exists(data / "prefs.db"));
    const fs::path empty = root / "empty";
    fs::create_directories(empty);
    run = fresh(empty);
    EXPECT_EQ(run.code, 0) << run.errors;
}

// The refusal is all or nothing: one entry that is not the game's keeps even the game's own files
// from being deleted.
TEST_F(DataDirTest, AForeignEntryRefusesFreshAndNothingIsDeleted) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> add;
        const char* entry;  // as the refusal names it
    };
    // The name alone does not decide: prefs.db-shm is a name of the game, but as a folder it is
    // foreign. The links are foreign because of their own names, wherever they point.
    const Case cases[] = {
        {"a file", [](const fs::path& d) { write(d / "notes.txt", "mine"); }, "notes.txt"},
        {"a folder", [](const fs::path& d) { fs::create_directories(d / "projects" / "src"); }, "projects"},
        {"a symlink to a file outside", [this](const fs::path& d) { fs::create_symlink(outside, d / "link"); }, "link"},
        {"a symlink to a folder outside", [this](const fs::path& d) { fs::create_directory_symlink(root, d / "up"); },
         "up"},
        {"a folder under a file name of the game",
         [](const fs::path& d) { fs::create_directories(d / "prefs.db-shm"); }, "prefs.db-shm"},
        {"a name close to the game's", [](const fs::path& d) { write(d / "prefs.db.corrupt-backup", "mine"); },
         "prefs.db.corrupt-backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, so the entry added by the one before cannot cause this refusal.
        fs::remove_all(data);
        makeGameDir();
        c.add(data);
        const auto before = snapshot(data);
        const auto run = fresh(data);
        EXPECT_EQ(run.code, 2);
        const auto lines = run.errorLines();
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_NE(lines[0].find(data.string()), std::string::npos) << lines[0];
        // The comma pins the end of the name: "holds projects," passes, while "holds
        // projects/src," would not.
        EXPECT_NE(lines[0].find(std::string("holds ") + c.entry + ","), std::string::npos) << lines[0];
        EXPECT_EQ(snapshot(data), before);
        // Checked apart from the snapshot, which covers only the data dir and does not follow the
        // links.
        EXPECT_EQ(read(outside), "not the game's");
    }
}

TEST_F(DataDirTest, FreshRefusesADirAnotherRunHolds) {
    makeGameDir();
    // Opened without O_CREAT, so it relies on the lock file from makeGameDir. O_CLOEXEC keeps the
    // programs started below from inheriting the descriptor, and with it this lock.
    const int fd = ::open((data / "prefs.db.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The test plays the other run by holding the lock until the close at the end. LOCK_NB turns a
    // lock that is already taken into a failure instead of a hang.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const auto before = snapshot(data);
    auto run = fresh(data);
    EXPECT_EQ(run.code, 2);
    ASSERT_EQ(run.errorLines().size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("the data dir " + data.string() + " is in use by another run"), std::string::npos)
        << run.errors;
    EXPECT_EQ(snapshot(data), before);
    // Without --fresh the store refuses the same way, and says so rather than something else.
    run = runProgram("--headless --frames 1 --data-dir " + quoted(data.string()));
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.errors.find("is in use by another run"), std::string::npos) << run.errors;
    ::close(fd);
}

TEST_F(DataDirTest, APathTheGameMustNotWriteIsRefusedBeforeAnythingIsWritten) {
    const fs::path file = root / "a-file";
    write(file, "mine");
    const fs::path assets = root / "assets";
    fs::create_directories(assets / "refdata");
    struct Case {
        const char* name;
        std::string args;
        const char* message;
    };
    // The last case spells the assets folder as root/./assets, so comparing the two paths as plain
    // text would miss that they are the same.
    const Case cases[] = {
        {"a regular file", "--data-dir " + quoted(file.string()), "is not a folder"},
        {"a regular file, fresh", "--fresh --data-dir " + quoted(file.string()), "is not a folder"},
        {"inside the assets",
         "--assets " + quoted(assets.string()) + " --data-dir " + quoted((assets / "save").string()),
         "lies inside the assets folder"},
        {"the assets folder itself, fresh",
         "--fresh --assets " + quoted(assets.string()) + " --data-dir " + quoted((root / "." / "assets").string()),
         "lies inside the assets folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken of the whole root, not of the data dir, so a file changed or a folder created next
        // to or inside the assets shows up too.
        const auto before = snapshot(root);
        const auto run = runProgram("--headless --frames 1 " + c.args);
        EXPECT_EQ(run.code, 2);
        ASSERT_EQ(run.errorLines().size(), 1u) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(snapshot(root), before);
    }
}

TEST_F(DataDirTest, AnUnwritableDirIsRefused) {
    fs::create_directories(data);
    // Root passes permission bits; an immutable folder refuses even root.
    const bool root = ::geteuid() == 0;
    // In this test `root` is the flag for the user, hiding the fixture's path of that name.
    // Without root, mode 0500 leaves the folder readable but lets nothing be created in it.
    const bool locked = root ? std::system(("chattr +i " + quoted(data.string()) + " 2>/dev/null").c_str()) == 0
                             : ::chmod(data.c_str(), 0500) == 0;
    if (!locked) GTEST_SKIP() << "running as root on a file system without immutable folders: nothing refuses root";
    const auto run = runProgram("--headless --frames 1 --data-dir " + quoted(data.string()));
    // Unlocked before the checks, so the folder can be removed by TearDown whatever they find.
    if (root)
        std::system(("chattr -i " + quoted(data.string())).c_str());
    else
        ::chmod(data.c_str(), 0755);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.errors.find("cannot write in the data dir " + data.string()), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::is_empty(data));
}

// Calls DataDir::Fresh directly, since the layout is made up for the test. It returns the
// refusal's text, or an empty string when the clean-up was done.
TEST_F(DataDirTest, FreshRemovesAGameSubFolderOnlyWhenAllItHoldsIsTheGames) {
    // A layout with a sub-folder of its own, as services that keep files will have.
    DataDir::Layout layout{
        "", &DataDir::IsGameFile, {{"services", [](std::string_view name) { return name.ends_with(".json"); }, {}}}};
    // The top level holds only the game's files here, so the refusal below can come only from the
    // sub-folder.
    makeGameDir();
    fs::create_directories(data / "services");
    write(data / "services" / "ads.json", "{}");
    write(data / "services" / "notes.txt", "mine");
    const auto before = snapshot(data);
    const std::string refusal = DataDir::Fresh(data.string(), layout);
    // The entry is named by its path from the data dir, sub-folder included.
    EXPECT_NE(refusal.find("it holds services/notes.txt,"), std::string::npos) << refusal;
    EXPECT_EQ(snapshot(data), before);

    fs::remove(data / "services" / "notes.txt");
    EXPECT_EQ(DataDir::Fresh(data.string(), layout), "");
    // Empty means that the services folder went as well, not just the files in it.
    EXPECT_TRUE(fs::is_empty(data));

    // A symlink under the sub-folder's name goes as a link; the folder it names keeps its files.
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    write(elsewhere / "keep.txt", "mine");
    fs::create_directory_symlink(elsewhere, data / "services");
    EXPECT_EQ(DataDir::Fresh(data.string(), layout), "");
    // symlink_status looks at the entry itself. A plain exists follows the link, and would miss
    // one left behind with its target gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "services")));
    EXPECT_EQ(read(elsewhere / "keep.txt"), "mine");
}

// Both failures to open and a held lock stop the start with exit code 2, so the message has to
// tell them apart.
TEST_F(DataDirTest, AStoreThatCannotBeOpenedSaysWhyInsteadOfInUse) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // The first case blocks a file next to the store, the second the store itself, with an entry
    // of the wrong kind under a name the game uses.
    const Case cases[] = {
        {"a folder where the store's log goes", [](const fs::path& d) { fs::create_directories(d / "prefs.db-wal"); }},
        {"a pipe where the store goes",
         [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "prefs.db").c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        c.make(data);
        const auto run = runProgram("--headless --frames 1 --data-dir " + quoted(data.string()));
        EXPECT_EQ(run.code, 2);
        // The match ends in a colon and a space, the place where the reason follows.
        EXPECT_NE(run.errors.find("cannot open the store in " + data.string() + ": "), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("in use"), std::string::npos) << run.errors;
    }
}

TEST_F(DataDirTest, TheStoresFilesAreTheGamesAndFreshTakesThemWithTheirFolder) {
    // A run that bought something leaves its ledger and receipt key in services/.
    auto run = runProgram("--headless --frames 120 --data-dir " + quoted(data.string()));
    ASSERT_EQ(run.code, 0) << run.errors;
    // A real run must have made the key, which ties the folder and file names used below to what
    // the program writes.
    ASSERT_TRUE(fs::exists(data / "services" / "store-key"));
    // Written by hand, so the test does not depend on the run having made a ledger, a half-written
    // file or a damaged copy.
    write(data / "services" / "store-ledger.json", R"({"version":1,"transactions":[]})");
    write(data / "services" / "store-ledger.json.tmp", "half");
    write(data / "services" / "store-ledger.json.corrupt-3", "damaged");
    write(data / "services" / "store-key.tmp", "half");
    run = fresh(data);
    ASSERT_EQ(run.code, 0) << run.errors;
    // The new run made a new key: the old one and everything else of the store went.
    EXPECT_FALSE(fs::exists(data / "services" / "store-ledger.json"));
    EXPECT_FALSE(fs::exists(data / "services" / "store-ledger.json.corrupt-3"));
    EXPECT_FALSE(fs::exists(data / "services" / "store-key.tmp"));

    // Anything else in the folder is the player's: nothing is deleted.
    write(data / "services" / "receipts-backup.json", "mine");
    const auto before = snapshot(data);
    run = fresh(data);
    EXPECT_EQ(run.code, 2);
    // Here the .json ending is not enough, unlike in the made-up layout above: the program's own
    // layout does not count this name as the game's.
    EXPECT_NE(run.errors.find("services/receipts-backup.json"), std::string::npos) << run.errors;
    EXPECT_EQ(snapshot(data), before);
}

}  // namespace
