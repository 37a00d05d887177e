#include "game/config/RefDataMgr.h"

#include <iterator>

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

}  // namespace game
