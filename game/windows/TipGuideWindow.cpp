/*
 * Fills the hint window from one guide tip's config row and, on OK, opens the feature that row
 * points to before closing. SetData must run before Refresh and OnOKClick, since both reach the
 * row through tipGuideInfo. OnPreClose drops that pointer, so the next opening needs a new
 * SetData.
 */
#include "game/windows/TipGuideWindow.h"

#include "engine/log/Log.h"
#include "game/config/RefTipGuide.h"
#include "game/progression/TipGuideInfo.h"

namespace game {

STRATA_REGISTER_WINDOW(TipGuideWindow);

namespace {

bool leadsToWindow(TipGuideType type) {
    return type == TipGuideType::Research || type == TipGuideType::Shop || type == TipGuideType::Spin;
}

}  // namespace

void TipGuideWindow::InitCtrl() {
    TipInfoWindow::InitCtrl();
    txtDesc = Util::GetChildControl<engine::ui::Text>(object(), "Root/BG/txtDesc");
}

void TipGuideWindow::SetData(TipInfo* _tipInfo) {
    tipInfo = _tipInfo;
    // The tipType check is what makes the downcast valid. A null tip or one of another type leaves
    // null here, and Refresh then changes no control.
    tipGuideInfo = _tipInfo && _tipInfo->tipType == TipType::Guide ? static_cast<TipGuideInfo*>(_tipInfo) : nullptr;
    if (!tipGuideInfo) engine::logError("tipGuideInfo cant be null");
}

void TipGuideWindow::Refresh() {
    if (!tipGuideInfo || !tipGuideInfo->refTipGuide) {
        engine::logError("TipGuideInfo is null!");
        return;
    }
    const RefTipGuide* row = tipGuideInfo->refTipGuide;
    Util::SetText(txtDesc, row->Desc);
    Util::SetSprite(imgIcon, row->IconStr, "UI");
    Util::SetText(txtBtn, leadsToWindow(row->TipGuideType) ? "GO" : "OK");
}

void TipGuideWindow::OnOKClick() {
    TipInfoWindow::OnOKClick();
    // Without a tip or its row the type falls back to Upgrade, which has no case below, so the
    // button only closes the window.
    const TipGuideType type =
        tipGuideInfo && tipGuideInfo->refTipGuide ? tipGuideInfo->refTipGuide->TipGuideType : TipGuideType::Upgrade;
    switch (type) {
    case TipGuideType::Spin: WindowMgr::Instance().OpenWindow("SpinWindow"); break;
    case TipGuideType::Shop: WindowMgr::Instance().OpenWindow("ShopWindow"); break;
    case TipGuideType::Research: WindowMgr::Instance().OpenWindow("UpgradeWindow"); break;
    default: break;
    }
    CloseWindow();
}

void TipGuideWindow::OnCloseClick() {
    TipInfoWindow::OnCloseClick();
    CloseWindow();
}

void TipGuideWindow::OnPreClose() {
    TipInfoWindow::OnPreClose();
    tipGuideInfo = nullptr;
}

}  // namespace game
