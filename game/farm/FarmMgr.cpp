#include "game/farm/FarmMgr.h"

#include "engine/text/Text.h"
#include "game/core/DoubleParse.h"
#include "game/core/LocalSave.h"

namespace game {

void FarmMgr::Init() {
    m_collectCount = LocalSave::GetInt(FARM_COLLECT_COUNT, 0);
    m_farmCollectDiamond = LocalSave::GetFloat(FARM_COLLECT_DIAMOND, 0.0f);
    TryDoubleParse(LocalSave::GetString(FARM_COLLECT_GOLD, "0"), m_farmCollectGold);
}

void FarmMgr::Reset() {
    SetCollectCount(0);
    SetFarmCollectGold(0.0);
    SetFarmCollectDiamond(0.0f);
}

void FarmMgr::SetCollectCount(int v) {
    m_collectCount = v;
    LocalSave::SetInt(FARM_COLLECT_COUNT, v);
}

void FarmMgr::SetFarmCollectDiamond(float v) {
    m_farmCollectDiamond = v;
    LocalSave::SetFloat(FARM_COLLECT_DIAMOND, v);
}

void FarmMgr::SetFarmCollectGold(double v) {
    m_farmCollectGold = v;
    LocalSave::SetString(FARM_COLLECT_GOLD, engine::text::toText(v));
}

}  // namespace game
