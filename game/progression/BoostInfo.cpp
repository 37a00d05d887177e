/*
 * Counts the owned items of one boost kind and turns spent ones into running time through
 * BoostMgr. Add and Use both go through SetBoostBackpack, so each change is saved and announced.
 */
#include "game/progression/BoostInfo.h"

#include "engine/log/Log.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/progression/BoostMgr.h"

namespace game {

BoostInfo::BoostInfo(const RefBoost* ref) : refBoost(ref), index(ref ? ref->Index : 0) {
    m_boostBackpack = LocalSave::GetInt(BackpackKey(), 0);
}

std::string BoostInfo::BackpackKey() const { return BOOST_BACKPACK_KEY + std::to_string(index); }

void BoostInfo::SetBoostBackpack(int value) {
    m_boostBackpack = value;
    LocalSave::SetInt(BackpackKey(), value);
    Send::SendMsg(SendType::BoostBackpackChange, NoArgs());
}

void BoostInfo::Use(int count) {
    if (m_boostBackpack < count) {
        engine::logError("Not much boost_" + std::to_string(index));
        return;
    }
    // SetBoostBackpack has no lower bound; the check above keeps a spend from taking the count
    // below 0.
    SetBoostBackpack(m_boostBackpack - count);
    if (refBoost) BoostMgr::Instance().AddTime(refBoost->BoostType, refBoost->Time);
}

void BoostInfo::Add(bool) { SetBoostBackpack(m_boostBackpack + 1); }

}  // namespace game
