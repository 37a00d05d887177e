/*
 * Copies a news tip's title and text from its config row into two labels; both buttons only close
 * the window. SetData has to come before Refresh, which does nothing without a row, and OnPreClose
 * forgets the tip.
 */
#include "game/windows/TipNewsWindow.h"

#include "engine/log/Log.h"
#include "game/config/RefTipNews.h"
#include "game/progression/TipNewsInfo.h"

namespace game {

STRATA_REGISTER_WINDOW(TipNewsWindow);

void TipNewsWindow::InitCtrl() {
    TipInfoWindow::InitCtrl();
    txtNewsTitle = Util::GetChildControl<engine::ui::Text>(object(), "Root/BG/txtTitle");
    txtNewsDesc = Util::GetChildControl<engine::ui::Text>(object(), "Root/BG/txtDesc");
}

void TipNewsWindow::SetData(TipInfo* _tipInfo) {
    tipInfo = _tipInfo;
    // tipNewsInfo is set only when tipType proves the downcast right; otherwise it is null and the
    // labels keep their earlier text.
    tipNewsInfo = _tipInfo && _tipInfo->tipType == TipType::News ? static_cast<TipNewsInfo*>(_tipInfo) : nullptr;
    if (!tipNewsInfo) engine::logError("tipGiftInfo cant be null");
}

void TipNewsWindow::Refresh() {
    if (!tipNewsInfo || !tipNewsInfo->refTipNews) return;
    Util::SetText(txtNewsTitle, tipNewsInfo->refTipNews->Title);
    Util::SetText(txtNewsDesc, tipNewsInfo->refTipNews->Desc);
}

void TipNewsWindow::OnOKClick() {
    TipInfoWindow::OnOKClick();
    CloseWindow();
}

void TipNewsWindow::OnCloseClick() {
    TipInfoWindow::OnCloseClick();
    CloseWindow();
}

void TipNewsWindow::OnPreClose() {
    TipInfoWindow::OnPreClose();
    tipNewsInfo = nullptr;
}

}  // namespace game
