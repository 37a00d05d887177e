#include "app/DataDir.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/services/CrashReporter.h"
#include "engine/services/DurableFile.h"
#include "engine/services/ReceiptSigner.h"
#include "engine/services/Store.h"
#include "game/core/GameApp.h"

namespace {

namespace fs = std::filesystem;

// The store's file name, as the game opens it.
std::string storeName() { return fs::path(game::GameApp::PrefsPath(".")).filename().string(); }

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "<store>.corrupt-<seconds>[-<n>][-wal|-journal]": an unreadable store the game moved aside.
bool isMovedAsideStore(std::string_view name, std::string_view store) {
    const std::string prefix = std::string(store) + ".corrupt-";
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    for (std::string_view suffix : {"-wal", "-journal"})
        if (name.ends_with(suffix)) {
            name.remove_suffix(suffix.size());
            break;
        }
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos) return allDigits(name);
    return allDigits(name.substr(0, dash)) && allDigits(name.substr(dash + 1));
}

// Whether `path` is `root` or lies below it (both already made canonical).
bool isWithin(const fs::path& path, const fs::path& root) {
    auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    // A trailing separator leaves an empty last element in `root`.
    return r == root.end() || (std::next(r) == root.end() && r->empty());
}

struct Removal {
    std::vector<fs::path> files;    // files and symlinks
    std::vector<fs::path> folders;  // deepest first, each emptied by the removals before it
    std::string foreign;            // the first entry that is not the game's, relative to the data dir
    std::string error;
};

// Collects what `layout` owns in `dir`; stops at the first foreign entry. Never follows a symlink.
bool collect(const fs::path& dir, const DataDir::Layout& layout, const fs::path& relative, Removal& out) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    if (ec) return out.error = "cannot list " + dir.string() + ": " + ec.message(), false;
    // Sorted, so the entry named in a refusal is the same on every run.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const fs::file_status st = entry.symlink_status(ec);
        if (ec) return out.error = "cannot look at " + entry.path().string() + ": " + ec.message(), false;
        const auto folder = std::find_if(layout.folders.begin(), layout.folders.end(),
                                         [&](const DataDir::Layout& f) { return f.name == name; });
        const bool ownsFile = layout.ownsFile && layout.ownsFile(name);
        if (fs::is_symlink(st)) {
            // Only the link goes, whatever it points at.
            if (!ownsFile && folder == layout.folders.end()) return out.foreign = (relative / name).string(), false;
            out.files.push_back(entry.path());
        } else if (fs::is_directory(st)) {
            if (folder == layout.folders.end()) return out.foreign = (relative / name).string(), false;
            if (!collect(entry.path(), *folder, relative / name, out)) return false;
            out.folders.push_back(entry.path());
        } else {
            if (!ownsFile) return out.foreign = (relative / name).string(), false;
            out.files.push_back(entry.path());
        }
    }
    return true;
}

// The outside services' folder: the store's ledger and receipt key, the temporary files a replacement of
// either goes through, and ledgers moved aside as unreadable ("<ledger>.corrupt-<n>").
bool isServiceFile(std::string_view name) {
    const std::string_view tmp = engine::DurableFile::kTempSuffix;
    for (std::string_view own : {engine::StoreService::kLedgerFileName, engine::ReceiptSigner::kKeyFileName}) {
        if (name == own) return true;
        if (name.size() == own.size() + tmp.size() && name.starts_with(own) && name.ends_with(tmp)) return true;
    }
    const std::string aside = std::string(engine::StoreService::kLedgerFileName) + engine::StoreService::kCorruptSuffix;
    return name.starts_with(aside) && allDigits(name.substr(aside.size()));
}

}  // namespace

bool DataDir::IsGameFile(std::string_view name) {
    const std::string store = storeName();
    if (name == "strata.log") return true;
    if (name == engine::CrashReporter::kReportName || name == engine::CrashReporter::kLastReportName) return true;
    const std::string events = game::GameApp::kEventFileName;
    if (name == events) return true;
    // The event file's rotated copies: "<name>.<n>".
    if (name.size() > events.size() + 1 && name.starts_with(events + ".") && allDigits(name.substr(events.size() + 1)))
        return true;
    if (name == store) return true;
    for (std::string_view suffix : {"-wal", "-shm", "-journal", ".lock"})
        if (name.size() == store.size() + suffix.size() && name.starts_with(store) && name.ends_with(suffix))
            return true;
    return isMovedAsideStore(name, store);
}

const DataDir::Layout& DataDir::GameLayout() {
    static const Layout layout{"", &DataDir::IsGameFile, {{game::GameApp::kServicesFolder, &isServiceFile, {}}}};
    return layout;
}

std::string DataDir::Fresh(const std::string& dir, const Layout& layout) {
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (!fs::exists(st)) return {};
    if (!fs::is_directory(st)) return "the data dir " + dir + " is not a folder";

    // The same lock the store takes, checked before anything goes, and held until the removal is done.
    // Only a file or a pipe can carry a run's lock; opening anything else (a device) could have effects.
    const std::string lockPath = game::GameApp::PrefsPath(dir) + ".lock";
    struct stat lockStat {};
    int lockFd = -1;
    if (::stat(lockPath.c_str(), &lockStat) == 0 && (S_ISREG(lockStat.st_mode) || S_ISFIFO(lockStat.st_mode))) {
        lockFd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (lockFd < 0) {
            const int err = errno;
            return "cannot check the lock " + lockPath + ": " + std::strerror(err) + " (nothing was deleted)";
        }
    }
    struct CloseLock {
        int fd;
        ~CloseLock() {
            if (fd >= 0) ::close(fd);
        }
    } closeLock{lockFd};
    if (lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) return "the data dir " + dir + " is in use by another run (nothing was deleted)";
        return "cannot check the lock " + lockPath + ": " + std::strerror(err) + " (nothing was deleted)";
    }

    Removal removal;
    if (!collect(dir, layout, {}, removal)) {
        if (!removal.error.empty()) return removal.error + " (nothing was deleted)";
        return "--fresh refuses to empty " + dir + ": it holds " + removal.foreign +
               ", which the game did not write (nothing was deleted)";
    }
    for (const fs::path& file : removal.files)
        if (!fs::remove(file, ec) && ec) return "cannot remove " + file.string() + ": " + ec.message();
    for (const fs::path& folder : removal.folders)
        if (!fs::remove(folder, ec) && ec) return "cannot remove " + folder.string() + ": " + ec.message();
    return {};
}

std::string DataDir::Prepare(const std::string& dir, const std::string& assetsDir, bool fresh, const Layout& layout) {
    if (dir.empty()) return "the data dir is empty";
    std::error_code ec;
    // A data dir given as a symlink is the folder it names.
    const fs::file_status st = fs::status(dir, ec);
    const bool exists = fs::exists(st);
    if (exists && !fs::is_directory(st)) return "the data dir " + dir + " is not a folder";

    std::error_code dirEc, assetsEc;
    const fs::path canonicalDir = fs::weakly_canonical(dir, dirEc);
    const fs::path canonicalAssets = fs::weakly_canonical(assetsDir, assetsEc);
    if (!dirEc && !assetsEc && !assetsDir.empty() && isWithin(canonicalDir, canonicalAssets))
        return "the data dir " + dir + " lies inside the assets folder " + assetsDir + ": the game never writes there";

    // Root passes permission bits, but not a read-only file system or an immutable folder.
    if (exists && ::access(dir.c_str(), W_OK | X_OK) != 0) {
        const int err = errno;
        return "cannot write in the data dir " + dir + ": " + std::strerror(err);
    }

    if (fresh)
        if (std::string error = Fresh(dir, layout); !error.empty()) return error;
    fs::create_directories(dir, ec);
    if (ec) return "cannot create the data dir " + dir + ": " + ec.message();
    return {};
}
