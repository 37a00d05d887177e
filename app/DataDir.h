#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The player's data dir: which of its entries the game itself writes, and the checks made before a run
// writes there at all. `--fresh` removes only the game's own entries and refuses to touch a dir holding
// anything else, so a mistaken `--data-dir` (a home, a project folder, the root) loses nothing.
class DataDir {
public:
    // What the game writes in a folder: its own file names, and its own sub-folders (each with its own layout).
    struct Layout {
        std::string name;  // of a sub-folder; empty for the data dir itself
        std::function<bool(std::string_view fileName)> ownsFile;
        std::vector<Layout> folders;
    };

    // The game's own entries of a data dir: prefs.db with its -wal, -shm, -journal and .lock files,
    // strata.log, the event file analytics.jsonl with its rotated copies "analytics.jsonl.<n>", the crash
    // reports crash-report.txt and crash-report.last.txt, and the moved-aside unreadable stores
    // "prefs.db.corrupt-<seconds>[-<n>]" with their -wal and -journal files; and the folder "services" of the
    // outside services' own files (the store's ledger and receipt key, see isServiceFile in the source).
    static const Layout& GameLayout();
    static bool IsGameFile(std::string_view name);

    // Makes `dir` ready for a run: refuses a path that is a file, lies inside `assetsDir` or cannot be
    // written; with `fresh`, first removes the game's own entries (see Fresh). Creates a missing dir.
    // Returns an empty text on success, else one line saying what is wrong; nothing is written then.
    static std::string Prepare(const std::string& dir, const std::string& assetsDir, bool fresh,
                               const Layout& layout = GameLayout());

    // Removes the entries of `layout` from `dir`, after checking that no other run holds the store's lock and
    // that every entry (looked at without following symlinks) is the game's: a symlink under one of the
    // game's names is removed itself, never its target. Refuses, deleting nothing, when another run holds the
    // lock or some entry is not the game's; the line then names the dir and the first foreign entry.
    // A missing or empty dir is fine.
    static std::string Fresh(const std::string& dir, const Layout& layout = GameLayout());
};
