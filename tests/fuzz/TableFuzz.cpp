// The table parser and the typed loader under arbitrary text: the first byte picks the row class, the rest is
// the table's text.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <span>
#include <string>

#include "game/config/D2TableMgr.h"
#include "game/config/RefAchievement.h"
#include "game/config/RefAntique.h"
#include "game/config/RefAttack.h"
#include "game/config/RefBoost.h"
#include "game/config/RefCEO.h"
#include "game/config/RefCEOSkill.h"
#include "game/config/RefFarmAnimal.h"
#include "game/config/RefFarmUpgrade.h"
#include "game/config/RefFloor.h"
#include "game/config/RefGiftCard.h"
#include "game/config/RefLanguage.h"
#include "game/config/RefMap.h"
#include "game/config/RefMission.h"
#include "game/config/RefProduct.h"
#include "game/config/RefShop.h"
#include "game/config/RefSign.h"
#include "game/config/RefSoldier.h"
#include "game/config/RefSpin.h"
#include "game/config/RefTask.h"
#include "game/config/RefTipGift.h"
#include "game/config/RefTipGuide.h"
#include "game/config/RefTipNews.h"
#include "game/config/RefUnits.h"
#include "game/config/RefUpgrade.h"
#include "game/config/RefWorld.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/TableFuzz.h"

namespace fuzz {

namespace {

// A broken promise of the parser is a crash, so both the seeded tests and libFuzzer stop on it.
void require(bool ok, const char* what, std::string_view table) {
    if (ok) return;
    // The view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "table fuzz: %s (table %.*s)\n", what, static_cast<int>(table.size()), table.data());
    std::abort();
}

// Parses `text` as the table of `Row` and loads it into a table of its own (the game's tables stay untouched).
template <class Row>
void load(std::string_view text) {
    const std::string name = game::D2TableMgr::TableName(Row::kClassName);
    const game::RawTable raw = game::D2TableMgr::LoadTableByText(name, text, 2, 3);
    for (auto [firstCell, row] : raw) {
        (void)firstCell;
        // Has to precede the size check, which dereferences columns.
        require(row.columns != nullptr, "a row without its header", name);
        require(row.cells.size() == row.columns->size(), "a row whose cells do not match its header", name);
    }
    game::RefTable<typename Row::KeyType, Row> rows;
    require(game::D2TableMgr::LoadByTable(rows, raw), "the loader reported a failure", name);
    // Fewer typed rows than raw rows is accepted; more would mean that the loader made some up.
    require(rows.size() <= raw.size(), "more typed rows than data lines", name);
    for (auto [key, row] : rows) {
        (void)key;
        // The bound comes from the number of parsed rows, not from the lines in the text: with two
        // rows only 3 and 4 pass, even if lines between them were dropped.
        require(row.line >= 3 && row.line < 3 + static_cast<int>(raw.size()), "a row counted outside the table", name);
    }
}

// Hides the row class behind a plain function pointer, so that loaders for different classes fit
// in one array.
struct Table {
    std::string_view name;
    void (*load)(std::string_view);
};

template <class Row>
constexpr Table table(std::string_view name) {
    return {name, &load<Row>};
}

// The position is the selector that TableText takes from the first byte, so reordering or
// inserting entries changes which table an existing input loads.
constexpr Table kTables[] = {
    table<game::RefAttack>("attack"),     table<game::RefFloor>("floor"),
    table<game::RefProduct>("product"),   table<game::RefUnits>("units"),
    table<game::RefWorld>("world"),       table<game::RefMap>("map"),
    table<game::RefCEO>("ceo"),           table<game::RefCEOSkill>("ceoskill"),
    table<game::RefBoost>("boost"),       table<game::RefShop>("shop"),
    table<game::RefMission>("mission"),   table<game::RefSpin>("spin"),
    table<game::RefUpgrade>("upgrade"),   table<game::RefAchievement>("achievement"),
    table<game::RefTipGift>("tipgift"),   table<game::RefTipGuide>("tipguide"),
    table<game::RefTipNews>("tipnews"),   table<game::RefFarmAnimal>("farmanimal"),
    table<game::RefSoldier>("soldier"),   table<game::RefFarmUpgrade>("farmupgrade"),
    table<game::RefGiftCard>("giftcard"), table<game::RefAntique>("antique"),
    table<game::RefLanguage>("language"), table<game::RefSign>("sign"),
    table<game::RefTask>("task"),
};

// Built at compile time from kTables itself, so a name's index here is also the selector of its
// loader.
constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kTables)> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = kTables[i].name;
    return names;
}();

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run.
std::span<const std::string_view> TableFuzzTables() { return kNames; }

void TableText(std::string_view data) {
    if (data.empty()) return;
    // The modulo gives every byte value a table: with 25 entries, 26 picks index 1, "floor", and
    // 255 picks index 5, "map". Without the cast, bytes above 127 would pick differently where
    // char is signed.
    const Table& t = kTables[static_cast<unsigned char>(data[0]) % std::size(kTables)];
    // A single-byte input is still a case: it loads the chosen table from empty text.
    t.load(data.substr(1));
}

}  // namespace fuzz
