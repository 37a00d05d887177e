/*
 * Keeps the saved open count and show flag of one news item, takes it off the group's count when
 * its window closes, and asks for a reset after its first opening.
 */
#include "game/progression/TipNewsInfo.h"

#include "game/config/RefTipNews.h"
#include "game/core/LocalSave.h"
#include "game/core/Send.h"
#include "game/progression/TipNews.h"

namespace game {

namespace {
int indexOf(const RefTipNews* row) { return row ? row->Index : 0; }
}  // namespace

void TipNewsInfo::Init() {
    m_showCount = LocalSave::GetInt(SaveKey(TIP_NEWS_KEY, indexOf(refTipNews)), 0);
    m_isShow = LocalSave::GetBool(SaveKey(SHOW_TIP_NEWS_KEY, indexOf(refTipNews)), true);
}

void TipNewsInfo::SetShowCount(int value) {
    m_showCount = value;
    LocalSave::SetInt(SaveKey(TIP_NEWS_KEY, indexOf(refTipNews)), value);
}

void TipNewsInfo::SetIsShow(bool value) {
    m_isShow = value;
    LocalSave::SetBool(SaveKey(SHOW_TIP_NEWS_KEY, indexOf(refTipNews)), value);
}

void TipNewsInfo::Recycle() {
    if (tipNews) tipNews->ChangeShowCount(-1);
}

void TipNewsInfo::Reset() {
    // RandomTip needs both flags, so both are restored; only the show flag is saved.
    canUse = true;
    SetIsShow(true);
}

void TipNewsInfo::Click() {
    // Cleared first, since the reset handler gives up while any item is still to be shown.
    SetIsShow(false);
    SetShowCount(ShowCount() + 1);
    if (ShowCount() == 1) Send::SendMsg(SendType::TryResetTipNew);
}

}  // namespace game
