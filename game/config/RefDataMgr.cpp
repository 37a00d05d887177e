#include "game/config/RefDataMgr.h"

#include <iterator>

#include "engine/Engine.h"
#include "engine/log/Log.h"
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
#include "game/config/RefSoldier.h"
#include "game/config/RefSpin.h"
#include "game/config/RefTipGift.h"
#include "game/config/RefTipGuide.h"
#include "game/config/RefTipNews.h"
#include "game/config/RefUnits.h"
#include "game/config/RefUpgrade.h"
#include "game/config/RefWorld.h"
#include "game/core/CoDelegator.h"

namespace game {

namespace {

template <class Row>
engine::Routine coLoad() {
    return RefDataMgr::Co_LoadGeneric(&Row::cacheMap());
}

template <class Row>
void loadNow() {
    RefDataMgr::LoadGeneric(Row::cacheMap());
}

struct TableLoad {
    engine::Routine (*routine)();
    void (*now)();
};

template <class Row>
constexpr TableLoad entry() {
    return {&coLoad<Row>, &loadNow<Row>};
}

// The load order. Later tables may be read by code that runs once earlier ones exist; the language table is
// last, so nothing shown during the load is translated. RefSign and RefTask are not loaded.
constexpr TableLoad kLoadOrder[] = {
    entry<RefAttack>(),   entry<RefFloor>(),   entry<RefProduct>(),    entry<RefUnits>(),       entry<RefWorld>(),
    entry<RefMap>(),      entry<RefCEO>(),     entry<RefCEOSkill>(),   entry<RefBoost>(),       entry<RefShop>(),
    entry<RefMission>(),  entry<RefSpin>(),    entry<RefUpgrade>(),    entry<RefAchievement>(), entry<RefTipGift>(),
    entry<RefTipGuide>(), entry<RefTipNews>(), entry<RefFarmAnimal>(), entry<RefSoldier>(),     entry<RefFarmUpgrade>(),
    entry<RefGiftCard>(), entry<RefAntique>(), entry<RefLanguage>(),
};
static_assert(std::size(kLoadOrder) == 23);

}  // namespace

engine::Routine RefDataMgr::Init() {
    engine::logInfo("RefDataMgr Init Start!!!");
    // Each table's routine is created only when its turn comes: a routine's first step runs at creation.
    for (const TableLoad& t : kLoadOrder) co_await CoDelegator::Coroutine(t.routine());
    engine::logInfo("RefDataMgr Init End!!!");
}

void RefDataMgr::LoadAllNow() {
    for (const TableLoad& t : kLoadOrder) t.now();
}

namespace {

struct RequiredTable {
    std::string_view className;
    size_t (*rows)();
};

template <class Row>
constexpr RequiredTable required() {
    return {Row::kClassName, [] { return Row::cacheMap().size(); }};
}

// Without these there are no floors to build, no product speeds, no worlds or maps to show and no texts: the
// game would open on an empty screen. In load order.
constexpr RequiredTable kRequired[] = {
    required<RefFloor>(), required<RefProduct>(), required<RefUnits>(),
    required<RefWorld>(), required<RefMap>(),     required<RefLanguage>(),
};

}  // namespace

std::optional<std::string> RefDataMgr::RequiredTablesFault() {
    std::string first;
    std::string others;
    for (const RequiredTable& t : kRequired) {
        if (t.rows() > 0) continue;
        const std::string name = D2TableMgr::TableName(t.className);
        if (first.empty()) {
            auto& assets = engine::Engine::current().assets();
            const bool present = assets.loadText(std::string(LocalAssetMgr::basic_refdata) + name) != nullptr;
            first = "Cannot start: the " + name + " table " + (present ? "has no rows" : "is missing") + " (" +
                    assets.root() + "/" + std::string(LocalAssetMgr::basic_refdata) + name + ".txt)";
        } else {
            others += (others.empty() ? "" : ", ") + name;
        }
    }
    if (first.empty()) return std::nullopt;
    if (!others.empty()) first += "; also without rows: " + others;
    return first;
}

}  // namespace game
