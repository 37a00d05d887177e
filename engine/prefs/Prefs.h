#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace engine {

// The per-user key/value store: int (kept 64-bit), float (32-bit) and UTF-8 string values.
// Writes go to memory and a dirty set; commit() writes the dirty keys in one transaction (the engine calls it
// at the end of every frame, on entering the background and on quit); flush() commits durably at once.
class Prefs {
public:
    using Value = std::variant<int64_t, float, std::string>;

    struct Backend {
        virtual ~Backend() = default;
        virtual std::vector<std::pair<std::string, Value>> loadAll() = 0;
        // `erased` keys are removed; `changed` keys are upserted. `durable` asks for a full sync.
        // A backend that cannot apply the batch throws (std::exception) and leaves the stored data as it was;
        // Prefs logs it and keeps its dirty set for the next commit. clearAll reports failure the same way.
        virtual void commit(const std::vector<std::pair<std::string, Value>>& changed,
                            const std::vector<std::string>& erased, bool durable) = 0;
        virtual void clearAll() = 0;
    };

    explicit Prefs(std::unique_ptr<Backend> backend);
    ~Prefs();

    // In-memory store (tests).
    static std::unique_ptr<Prefs> inMemory();
    // SQLite file `path`: table "prefs" keyed by "key", readable with the sqlite3 shell. A file that cannot
    // be read is renamed "<path>.corrupt-<utc seconds>", logged, and play starts from an empty store.
    static std::unique_ptr<Prefs> openFile(const std::string& path);

    // A missing key, or a key holding another kind, yields the default; another kind (and an int outside the
    // 32-bit range for getInt) is logged with rejected(). Reads never write.
    int32_t getInt(std::string_view key, int32_t def) const;
    int64_t getLong(std::string_view key, int64_t def) const;
    float getFloat(std::string_view key, float def) const;
    std::string getString(std::string_view key, std::string_view def) const;
    bool hasKey(std::string_view key) const;
    // The stored value of any kind, or null; never logs. For readers that accept several kinds.
    const Value* find(std::string_view key) const;

    // A stored value as a log shows it: ints as digits, floats marked "(float)", texts quoted with unprintable
    // bytes escaped and long texts cut.
    static std::string describe(const Value& v);
    // The one log line for a saved value that was not used as it stands:
    //   saved "KEY" holds FOUND, WHY; using USED
    static void rejected(std::string_view key, const Value& found, std::string_view why, std::string_view used);

    // A value of whichever kind it holds, as find() gives it back.
    void set(std::string_view key, Value v);
    void setInt(std::string_view key, int32_t v);
    void setLong(std::string_view key, int64_t v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    void deleteKey(std::string_view key);
    void deleteAll();

    void commit();
    void flush();
    bool dirty() const { return !dirty_.empty() || !erased_.empty(); }

private:
    std::unique_ptr<Backend> backend_;
    std::unordered_map<std::string, Value> mem_;
    std::unordered_set<std::string> dirty_;
    std::unordered_set<std::string> erased_;
};

}  // namespace engine
