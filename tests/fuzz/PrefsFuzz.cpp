/*
 * Feeds arbitrary bytes to the saved-value code and checks the outcome against a second set of
 * rules written here, so a mistake in a reader cannot also hide in its check. One entry plays the
 * input as a whole profile through the managers' start-up, one stores it as a single value and
 * calls the readers in turn, and one writes it out as a store file and opens it. The first two put
 * the value in the current engine's store before starting a log capture, then compare the number
 * of rejection lines with what the rules predict. Broken expectations end in fail, which prints
 * the input and aborts.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Text.h"
#include "game/config/RefFloor.h"
#include "game/config/RefWorld.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/SaveReader.h"
#include "game/core/SettingsMgr.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/ResetWorldMgr.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {

namespace {

using Value = engine::Prefs::Value;

// The whole input, escaped, so a failure can be replayed from the test log.
std::string dump(std::string_view data) {
    std::string out;
    for (unsigned char c : data) {
        if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7f || c == '\\') {
            // Four characters and the terminator fit in the buffer. The backslash itself is
            // escaped too, as \x5c, so a literal backslash in the input cannot be mistaken for the
            // start of an escape.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Being noreturn matters to callers: they dereference pointers and optionals straight after a
// failed check, relying on control not coming back. The abort is what a fuzz driver or CTest sees
// as the failure.
[[noreturn]] void fail(std::string_view data, const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\ninput (%zu bytes): \"%s\"\n", what.c_str(), data.size(), dump(data).c_str());
    std::abort();
}

// "KEY int|float|string VALUE" lines, as the scenario runner's profiles hold them; the last line of a key wins,
// as in the store. Lines that are none of these are dropped.
std::map<std::string, Value> parseProfile(std::string_view data) {
    std::map<std::string, Value> out;
    size_t start = 0;
    // The bound is inclusive because a start equal to the size still gives a valid, empty substr.
    // For "a\nb" the starts are 0 and 2, then 4, which is past the size of 3 and ends the loop.
    while (start <= data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string_view::npos) end = data.size();
        const std::string_view line = engine::text::trim(data.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        // Skips blanks from `from`, returns the next word and leaves `to` just past it, so calls
        // chain by passing one call's end as the next one's start. At the end of the line the word
        // is empty.
        auto word = [&](size_t from, size_t& to) {
            while (from < line.size() && (line[from] == ' ' || line[from] == '\t')) ++from;
            to = from;
            while (to < line.size() && line[to] != ' ' && line[to] != '\t') ++to;
            return line.substr(from, to - from);
        };
        size_t afterKey = 0, afterKind = 0, afterValue = 0;
        const std::string_view key = word(0, afterKey);
        const std::string_view kind = word(afterKey, afterKind);
        const std::string_view value = word(afterKind, afterValue);
        if (key.empty() || value.empty()) continue;
        // Numbers must be the last word on their line, while a string keeps everything after its
        // kind. "K int 1 2" is dropped, but "K string 1 2" stores "1 2".
        const bool single = engine::text::trim(line.substr(afterValue)).empty();
        if (kind == "int" && single) {
            // A number that does not parse drops only this line; a value that an earlier line gave
            // the same key stays.
            if (auto v = engine::text::parseLong(value)) out.insert_or_assign(std::string(key), Value(*v));
        } else if (kind == "float" && single) {
            if (auto v = engine::text::parseDouble(value))
                out.insert_or_assign(std::string(key), Value(static_cast<float>(*v)));
        } else if (kind == "string") {
            out.insert_or_assign(std::string(key), Value(std::string(engine::text::trim(line.substr(afterKind)))));
        }
    }
    return out;
}

// What the tables allow, worked out here on its own rather than through the readers under test.
// A diamond balance may be a debt (spending more than the balance saves it negative); cash never is.
bool moneyOk(const Value& v, bool mayBeNegative) {
    // With minus infinity as the floor, the comparison lets every finite debt through, and the
    // finiteness tests below still turn away infinities and NaN.
    const double least = mayBeNegative ? -std::numeric_limits<double>::infinity() : 0.0;
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i) >= least;
    if (const auto* f = std::get_if<float>(&v)) return std::isfinite(*f) && *f >= least;
    const auto parsed = engine::text::parseDouble(std::get<std::string>(v));
    return parsed && std::isfinite(*parsed) && *parsed >= least;
}
// Only the integer kind counts: a float 3 or a text "3" is rejected even though its number is in
// range.
bool countOk(const Value& v, int lo, int hi) {
    const auto* i = std::get_if<int64_t>(&v);
    return i && *i >= lo && *i <= hi;
}
// `ids` must be in ascending order, both for the binary search and because its last element is
// taken as the highest id.
bool idOk(const Value& v, const std::vector<int>& ids, bool aboveLastValid) {
    const auto* i = std::get_if<int64_t>(&v);
    // This has to come before the cast below, which could otherwise fold a large value onto a real
    // id: 4294967297 would turn into 1.
    if (!i || *i < INT32_MIN || *i > INT32_MAX) return false;
    // With ids 1, 2, 3, 10, 20 and this flag set, 21 is sound, but 4 still is not, since it falls
    // in a gap.
    if (aboveLastValid && !ids.empty() && *i > ids.back()) return true;
    return std::binary_search(ids.begin(), ids.end(), static_cast<int>(*i));
}

// What one key may hold. `lo` and `hi` matter to Count alone, `ids` and `aboveLastValid` to Id
// alone. `ids` is borrowed, so the list must outlive the rule, and an Id rule must set it because
// the check dereferences it.
struct Rule {
    std::string key;
    enum class Kind { Money, Debt, Count, Id } kind;
    int lo = 0, hi = 0;
    const std::vector<int>* ids = nullptr;
    bool aboveLastValid = false;
    bool readWhileResetWaits = true;
};

// Many floor rows can name the same factory, so duplicates are removed; unique drops only
// neighbours, hence the sort first.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

}  // namespace

void PrefsProfile(std::string_view data) {
    const std::map<std::string, Value> profile = parseProfile(data);
    auto& prefs = engine::Engine::current().prefs();
    // The engine serves many inputs, so values left by an earlier one must go before this profile
    // is stored.
    prefs.deleteAll();
    for (const auto& [key, value] : profile) prefs.set(key, value);
    prefs.commit();

    // The rules of every saved value the start-up readers check.
    std::vector<int> worlds, factories, floors;
    for (auto [index, row] : game::RefWorld::cacheMap()) worlds.push_back(row.WorldID);
    for (auto [id, row] : game::RefFloor::cacheMap()) {
        factories.push_back(row.Factory);
        floors.push_back(row.FloorID);
    }
    worlds = sorted(worlds);
    factories = sorted(factories);
    floors = sorted(floors);
    // Keep this ascending: it is used as it stands by idOk and by the binary search near the end.
    const std::vector<int> languages = {10, 14, 15, 20, 21, 22, 23, 28, 30, 34, 36, 37, 39, 40, 41};
    std::vector<Rule> rules = {
        {"Diamond", Rule::Kind::Debt},
        {"CUR_WORLD_ID_KEY", Rule::Kind::Id, 0, 0, &worlds, true},
        {"CURRENT_FACTORY_ID_KEY", Rule::Kind::Id, 0, 0, &factories},
        {"CURRENT_FLOOR", Rule::Kind::Id, 0, 0, &floors},
        {"CurLanguage", Rule::Kind::Id, 0, 0, &languages},
    };
    // A save waiting for its world reset empties the wallet before the wallet reads it, and leaves the
    // factories' coin unread.
    const auto world = profile.find("CUR_WORLD_ID_KEY");
    // Only an integer can mark a waiting reset; a world id saved as text or float leaves this
    // null.
    const auto* worldInt = world == profile.end() ? nullptr : std::get_if<int64_t>(&world->second);
    const bool resetWaits = worldInt && *worldInt > game::ResetWorldMgr::LAST_WORLD_ID;
    if (!resetWaits) rules.push_back({"Gold", Rule::Kind::Money});
    for (auto [id, row] : game::RefFloor::cacheMap()) {
        const std::string suffix = "_" + std::to_string(row.FloorID) + "_" + std::to_string(row.Factory);
        // The floor's place in its group of ten, from 1 to 10, which caps its prestige level:
        // floor 161 gives 1 and floor 170 gives 10.
        const int position = row.FloorID % 10 == 0 ? 10 : row.FloorID % 10;
        rules.push_back({"FLOOR_LEVEL" + suffix, Rule::Kind::Count, 0, game::FactoryInfo::MAX_FLOOR_LEVEL});
        rules.push_back({"FLOOR_PRESTIGE_LEVEL" + suffix, Rule::Kind::Count, 0, position});
        rules.push_back({"FLOOR_ANTIQUE" + suffix, Rule::Kind::Count, 0, game::AntiqueMgr::MAX_ID});
    }
    if (!resetWaits)
        for (int f : factories) rules.push_back({"Factory_FACTORY_COIN_KEY" + std::to_string(f), Rule::Kind::Money});

    engine::LogCapture logs;
    // The managers are singletons that outlive one input, so the flag is cleared first. The reset
    // manager then has to start before the wallet and the factories, as the rules above assume.
    game::ResetWorldMgr::Instance().IsReset = false;
    game::SettingsMgr::Instance().Init();
    game::ResetWorldMgr::Instance().Init();
    game::CurrencyMgr::Instance().Init();
    game::FactoryMgr::Instance().Init();

    // One line for each rejected value, none for a sound one.
    for (const auto& rule : rules) {
        const auto it = profile.find(rule.key);
        // The closing quote ends the key, so the count for FLOOR_LEVEL_1_1 does not take in lines
        // about FLOOR_LEVEL_1_10.
        const int lines = logs.count("saved \"" + rule.key + "\" holds ");
        // A key the profile lacks counts as sound: falling back to a default must not log a
        // rejection.
        bool ok = true;
        if (it != profile.end()) {
            switch (rule.kind) {
            case Rule::Kind::Money: ok = moneyOk(it->second, false); break;
            case Rule::Kind::Debt: ok = moneyOk(it->second, true); break;
            case Rule::Kind::Count: ok = countOk(it->second, rule.lo, rule.hi); break;
            case Rule::Kind::Id: ok = idOk(it->second, *rule.ids, rule.aboveLastValid); break;
            }
        }
        if (lines != (ok ? 0 : 1))
            fail(data, rule.key + ": " + std::to_string(lines) + " log line(s) for a " + (ok ? "sound" : "rejected") +
                           " value");
    }

    // Whatever was stored, what the game now holds is sound.
    auto& wallet = game::CurrencyMgr::Instance();
    if (!std::isfinite(wallet.Gold()) || wallet.Gold() < 0) fail(data, "gold " + engine::text::toText(wallet.Gold()));
    // There is no lower bound here, because a debt is allowed.
    if (!std::isfinite(wallet.Diamond())) fail(data, "diamonds " + engine::text::toText(wallet.Diamond()));
    // Finite and non-negative would also fit a wrong number, so a sound text must match exactly.
    // The parse can be dereferenced because moneyOk has already shown that it succeeds. A waiting
    // reset empties the wallet, so there is nothing to compare then.
    if (!resetWaits)
        if (auto gold = profile.find("Gold"); gold != profile.end() && moneyOk(gold->second, false))
            if (const auto* s = std::get_if<std::string>(&gold->second);
                s && wallet.Gold() != *engine::text::parseDouble(*s))
                fail(data, "a sound Gold text was not read as its number");
    auto& fm = game::FactoryMgr::Instance();
    // Wrapping the manager's number as a stored value lets the same id rule judge both what was
    // saved and what the game chose in its place.
    if (!idOk(Value(int64_t{fm.CurWorldID()}), worlds, true)) fail(data, "world " + std::to_string(fm.CurWorldID()));
    if (!idOk(Value(int64_t{fm.CurFactoryID()}), factories, false))
        fail(data, "factory " + std::to_string(fm.CurFactoryID()));
    if (!idOk(Value(int64_t{fm.CurrentFloor()}), floors, false))
        fail(data, "floor " + std::to_string(fm.CurrentFloor()));
    if (!std::binary_search(languages.begin(), languages.end(), game::SettingsMgr::CurLang()))
        fail(data, "language " + std::to_string(game::SettingsMgr::CurLang()));
    for (auto& [id, factory] : fm.FactoryDic()) {
        if (!std::isfinite(factory->Coin()) || factory->Coin() < 0)
            fail(data, "factory coin " + engine::text::toText(factory->Coin()));
        for (game::FloorInfo* floor : factory->UseFloorInfoList()) {
            if (floor->Level() < 0 || floor->Level() > game::FactoryInfo::MAX_FLOOR_LEVEL || floor->PrestigeLv() < 0 ||
                floor->PrestigeLv() > floor->GetFloorIndexFromAll() || floor->FloorAntique() < 0 ||
                floor->FloorAntique() > game::AntiqueMgr::MAX_ID)
                fail(data, "floor " + std::to_string(floor->RefFloor->FloorID) + " out of range");
            // Gain is checked apart from the levels, since levels within range do not by
            // themselves prove that a figure worked out from them is finite.
            if (!std::isfinite(floor->Gain())) fail(data, "floor gain " + engine::text::toText(floor->Gain()));
        }
    }
    if (!std::isfinite(fm.FactorysPerSecondIncome)) fail(data, "income per second is not finite");
}

void SavedValue(std::string_view data) {
    auto& prefs = engine::Engine::current().prefs();
    // The text form is tried for every input, the numeric ones only where it parses: "25" is
    // stored as text, int and float, "abc" as text alone.
    std::vector<Value> forms = {Value(std::string(data))};
    if (auto i = engine::text::parseLong(data)) forms.emplace_back(*i);
    if (auto d = engine::text::parseDouble(data)) forms.emplace_back(static_cast<float>(*d));
    // Ascending, as idOk needs, with a gap between 3 and 10 and another up to 20, so unknown ids
    // occur inside the list as well as outside it.
    static const std::vector<int> ids = {1, 2, 3, 10, 20};
    constexpr const char* kKey = "fuzz.value";
    const std::string line = std::string("saved \"") + kKey + "\" holds ";
    for (const Value& form : forms) {
        prefs.set(kKey, form);
        prefs.commit();
        const auto* i = std::get_if<int64_t>(&form);
        const auto* f = std::get_if<float>(&form);
        const auto* s = std::get_if<std::string>(&form);
        engine::LogCapture logs;
        // Call this right after each read: it clears the capture, so the next reader is judged on
        // its own lines only.
        auto expectLines = [&](const char* reader, bool rejected) {
            const int n = logs.count(line);
            if (n != (rejected ? 1 : 0))
                fail(data, std::string(reader) + " logged " + std::to_string(n) + " line(s) for " +
                               engine::Prefs::describe(form));
            logs.clear();
        };

        // The store's own getters: another kind, or an int beyond 32 bits for getInt, is one line.
        (void)prefs.getInt(kKey, 0);
        // 2147483647 is taken silently, while 2147483648 must give one line although it is stored
        // as an integer.
        expectLines("getInt", !i || *i < INT32_MIN || *i > INT32_MAX);
        (void)prefs.getLong(kKey, 0);
        expectLines("getLong", !i);
        (void)prefs.getFloat(kKey, 0.0f);
        expectLines("getFloat", !f);
        (void)prefs.getString(kKey, "");
        expectLines("getString", !s);

        const double money = game::SaveReader::Money(kKey);
        if (!std::isfinite(money) || money < 0) fail(data, "money " + engine::text::toText(money));
        expectLines("Money", !moneyOk(form, false));

        const int count = game::SaveReader::Count(kKey, 4, 0, 25);
        if (count < 0 || count > 25) fail(data, "count " + std::to_string(count));
        // countOk being true proves the form is an integer, so `i` is not null when it is
        // dereferenced.
        if (countOk(form, 0, 25) && count != *i) fail(data, "a sound count was not taken as it stands");
        expectLines("Count", !countOk(form, 0, 25));

        using Unknown = game::SaveReader::UnknownId;
        // The last pair changes the verdict as well as the fallback: 25 is rejected in the first
        // two rounds and accepted in the third.
        for (auto [unknown, aboveLast] : {std::pair{Unknown::Nearest, false}, std::pair{Unknown::Default, false},
                                          std::pair{Unknown::Nearest, true}}) {
            const int id = game::SaveReader::Id(kKey, 2, ids, "an id", unknown, aboveLast);
            if (!idOk(Value(int64_t{id}), ids, aboveLast)) fail(data, "id " + std::to_string(id));
            expectLines("Id", !idOk(form, ids, aboveLast));
        }
        // The commit above came before the reads, so a dirty store here means that one of them
        // changed it, for instance by saving a corrected value.
        if (prefs.dirty()) fail(data, "a read wrote to the store");
    }
    prefs.deleteKey(kKey);
}

void PrefsStore(std::string_view data) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "strata-store-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real directory name only after this call.
    if (!mkdtemp(tmpl.data())) fail(data, "cannot make a temp dir");
    const fs::path dir = tmpl;
    const std::string path = (dir / "prefs.db").string();
    {
        // The inner scope closes the stream, so the bytes are in the file before the store opens
        // it.
        std::ofstream out(path, std::ios::binary);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    auto movedAside = [&] {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) return true;
        return false;
    };
    {
        // Declared before the store, so it is destroyed after it and also captures what closing
        // the store logs.
        engine::LogCapture quiet;
        auto prefs = engine::Prefs::openFile(path);
        if (!prefs) fail(data, "the store did not open");
        // Whatever loaded can be read with every getter.
        for (const char* key : {"Gold", "Diamond", "FLOOR_LEVEL_1_1", "CurLanguage", "BoostTotalTime_Boost_x2"}) {
            (void)prefs->getInt(key, 0);
            (void)prefs->getLong(key, 0);
            (void)prefs->getFloat(key, 0.0f);
            (void)prefs->getString(key, "");
        }
        // Moving the file aside must leave an empty store, so no key from the damaged file may
        // show through.
        if (movedAside() && prefs->hasKey("Gold")) fail(data, "a store moved aside still gave values");
        // The store takes writes either way.
        prefs->setString("fuzz.after", "written");
        prefs->flush();
    }
    {
        engine::LogCapture quiet;
        // The first store is closed by now, so the value can only come from the file, which shows
        // that the flush reached it even after a damaged start.
        auto again = engine::Prefs::openFile(path);
        if (!again || again->getString("fuzz.after", "") != "written") fail(data, "a write was lost");
    }
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing and being taken for a finding.
    fs::remove_all(dir, ec);
}

}  // namespace fuzz
