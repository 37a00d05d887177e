#include "game/farm/RandomRewardView.h"

#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/services/AdManager.h"

namespace game {

void RandomRewardView::m_Update(float dt) {
    switch (state) {
    case RandomRewardState::CoolDown:
        curTime += dt;
        if (curTime >= coolDownTime) {
            curTime = 0.0f;
            SetReward();
        }
        break;
    case RandomRewardState::Show:
        curTime += dt;
        if (curTime >= showTime) {
            curTime = 0.0f;
            Hide();
        }
        break;
    case RandomRewardState::Idle: break;
    }
}

void RandomRewardView::SetReward() {
    // No bubble is offered for an ad the player may not watch any more today: it stays cooling down and tries
    // again after the next cool-down.
    if (auto* ads = ZarnGames::AdManager::Instance(); ads && ads->IsMaxRewardPlusCount(ZarnGames::AdType::FreeDiamond))
        return;
    reward = ToolMgr::Instance().RangeWithMax(kMinReward, kMaxReward);
    state = RandomRewardState::Show;
}

void RandomRewardView::Hide() { state = RandomRewardState::CoolDown; }

void RandomRewardView::OnMouseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    state = RandomRewardState::Idle;
    // The reward is kept for the ad's end: the next bubble may draw a new one before the ad is over.
    const double won = reward;
    const glm::vec3 from = flyStart;
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::FreeDiamond,
                                                   [this, won, from] { SuccessAD(won, from); });
    curTime = 0.0f;
    Hide();
}

void RandomRewardView::SuccessAD(double won, const glm::vec3& from) {
    CurrencyMgr::Instance().AddDiamond(won);
    Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Diamond, from, static_cast<int>(won)));
}

}  // namespace game
