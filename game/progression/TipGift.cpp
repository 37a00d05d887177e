/*
 * Runs two clocks, one for cash gifts and one for antiques, and counts the gifts that are out in
 * curShowCount. m_Update advances the clocks while there is room; RandomGold and RandomTip take a
 * place and send the message that shows the gift. Places come back through ChangeShowCount(-1),
 * OnRecycleAntique or Reborn.
 */
#include "game/progression/TipGift.h"

#include "engine/Engine.h"
#include "game/config/RefTipGift.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/progression/TipGiftInfo.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FactoryViewMgr.h"

namespace game {

void TipGift::Init() {
    TipGroup::Init();
    Send::RegisterMsg(SendType::RecycleAntique, Listener<&TipGift::OnRecycleAntique>(this));
}

void TipGift::Clear() {
    TipGroup::Clear();
    Send::UnregisterMsg(SendType::RecycleAntique, Listener<&TipGift::OnRecycleAntique>(this));
}

void TipGift::InitDic() {
    infoList.clear();
    for (auto [index, row] : RefTipGift::cacheMap()) infoList.push_back(std::make_unique<TipGiftInfo>(this, &row));
    goldTime = kBaseGoldTime;
    // The first gift comes 40 s after tips open: the clock starts at 90.
    giftTime = kBaseGiftTime + 10.0f;
}

void TipGift::m_Update() {
    const float dt = engine::Engine::current().clock().delta();
    auto& antiques = AntiqueMgr::Instance();
    const bool teachWaits = antiques.IsAlreadyShowAntique && antiques.IsWaitClick && antiques.IsRecycleyAntique;
    const bool room = curShowCount < maxShowCount;
    // The antique lesson keeps this clock running even when no place is free, so the count can
    // pass maxShowCount.
    if (teachWaits || room) {
        // The target is chosen again on each update and the time gathered so far is kept: a clock
        // at 60 s when the lesson starts waiting fires at once.
        targetGoldTime = teachWaits ? kAntiqueTeachTime : goldTime;
        curGoldTime += dt;
        if (curGoldTime >= targetGoldTime) {
            curGoldTime = 0.0f;
            RandomGold();
        }
    }
    // The count is read again instead of using room, because RandomGold may just have taken the
    // last place.
    if (curShowCount < maxShowCount) {
        curTime += dt;
        if (curTime >= giftTime) {
            curTime = 0.0f;
            giftTime = kBaseGiftTime;
            RandomTip();
        }
    }
    for (auto& tip : infoList) tip->m_Update();
}

void TipGift::RandomGold() {
    FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    if (!view || view->GetFactoryDicCount() <= 0) return;
    // Sets the wait for the next antique: a profit of 0.5 gives 180 - 25 = 155 s.
    goldTime = kBaseGoldTime - 50.0f * UpgradeMgr::Instance().GetProfit(ProfitType::GoldProduct);
    if (!GetGiftTip(TipGiftType::Antique)) return;
    ChangeShowCount(1);
    Send::SendMsg(SendType::CreateAntique);
}

void TipGift::RandomTip() {
    // With p at 1.0, a roll from 0 to 1 always gives Cash. Later rolls above 0.5 look for a None
    // row, and when there is none no gift appears until the next full wait.
    const float p = firstGift ? 1.0f : 0.5f;
    const float r = engine::Engine::current().random().value();
    TipGiftInfo* tip = GetGiftTip(r <= p ? TipGiftType::Cash : TipGiftType::None);
    if (!tip) return;
    firstGift = false;
    ChangeShowCount(1);
    Send::SendMsg(SendType::ShowTip, MakeArgs(static_cast<TipInfo*>(tip)));
}

void TipGift::ChangeShowCount(int count) {
    curShowCount += count;
    // Both clocks restart when the places fill up, so a freed place is not filled at once by time
    // gathered earlier.
    if (curShowCount == maxShowCount) {
        curGoldTime = 0.0f;
        curTime = 0.0f;
    }
}

void TipGift::OnRecycleAntique(const Args&) {
    --curShowCount;
    if (curShowCount < 1) {
        curGoldTime = 0.0f;
        curShowCount = 0;
    }
}

void TipGift::Reborn() {
    curTime = 0.0f;
    curGoldTime = 0.0f;
    curShowCount = std::max(curShowCount - 1, 0);
}

TipGiftInfo* TipGift::GetGiftTip(TipGiftType type) const {
    for (auto& tip : infoList) {
        // The cast holds because InitDic fills infoList with TipGiftInfo objects; an entry of
        // another type would break it.
        auto* gift = static_cast<TipGiftInfo*>(tip.get());
        if (gift->refTipGift && gift->refTipGift->TipGiftType == type) return gift;
    }
    return nullptr;
}

}  // namespace game
