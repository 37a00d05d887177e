/*
 * Holds the state of one hint: the saved open count and show flag, and a countdown that makes it
 * usable. Use takes the hint out, Recycle brings it back and restarts the wait, and Click records
 * an opening and may ask the group for a reset.
 */
#include "game/progression/TipGuideInfo.h"

#include "engine/Engine.h"
#include "game/config/RefTipGuide.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/progression/TipGuide.h"

namespace game {

namespace {

int indexOf(const RefTipGuide* row) { return row ? row->Index : 0; }

// What the farm will answer once its sites can be unlocked and upgraded; until then it has nothing to do.
bool farmCanUnlockOrUpgrade() { return false; }

}  // namespace

void TipGuideInfo::Init() {
    m_showCount = LocalSave::GetInt(SaveKey(TIP_GUIDE_KEY, indexOf(refTipGuide)), 0);
    m_isShow = LocalSave::GetBool(SaveKey(SHOW_TIP_GUIDE_KEY, indexOf(refTipGuide)), true);
    canUse = false;
    curTime = refTipGuide ? refTipGuide->Time : 0.0f;
}

void TipGuideInfo::SetShowCount(int value) {
    m_showCount = value;
    LocalSave::SetInt(SaveKey(TIP_GUIDE_KEY, indexOf(refTipGuide)), value);
}

void TipGuideInfo::SetIsShow(bool value) {
    m_isShow = value;
    LocalSave::SetBool(SaveKey(SHOW_TIP_GUIDE_KEY, indexOf(refTipGuide)), value);
}

void TipGuideInfo::Use() {
    canUse = false;
    if (tipGuide) tipGuide->ChangeShowCount(1);
    Send::SendMsg(SendType::ShowTip, MakeArgs(static_cast<TipInfo*>(this)));
}

void TipGuideInfo::Recycle() {
    // Unlike the base class this leaves canUse false: a hint still to be shown waits its full time
    // again, while an opened one stays idle until Reset.
    curTime = refTipGuide ? refTipGuide->Time : 0.0f;
    if (tipGuide) tipGuide->ChangeShowCount(-1);
}

void TipGuideInfo::m_Update() {
    // Only a hint that is still to be shown, not yet usable and with time left counts down.
    if (!IsShow() || canUse || curTime <= 0.0f) return;
    curTime -= engine::Engine::current().clock().delta();
    if (curTime <= 0.0f) {
        canUse = true;
        curTime = 0.0f;
    }
}

void TipGuideInfo::Reset() {
    // A reset hint skips the wait and is usable at once.
    canUse = true;
    SetIsShow(true);
}

std::string TipGuideInfo::GetIconStr(bool isBtnIcon, int) const {
    if (isBtnIcon || !refTipGuide) return "tip!03";
    return refTipGuide->IconStr;
}

void TipGuideInfo::Click() {
    // Cleared before the message goes out, because OnTryResetTipGuide gives up while any hint,
    // this one included, is still to be shown.
    SetIsShow(false);
    SetShowCount(ShowCount() + 1);
    // Only the first opening asks for a reset; the second brings the count to 2, where IsCanReset
    // turns false.
    if (ShowCount() == 1) Send::SendMsg(SendType::TryResetTipGuide);
}

bool TipGuideInfo::CheckCanUse() const {
    if (!refTipGuide) return false;
    switch (refTipGuide->TipGuideType) {
    case TipGuideType::Upgrade: {
        FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
        return factory && factory->GetCanUpgradeCount() > 0;
    }
    case TipGuideType::Research: return UpgradeMgr::Instance().GetCanUpgradeCount() > 0;
    case TipGuideType::Farm: return farmCanUnlockOrUpgrade();
    default: return true;
    }
}

}  // namespace game
