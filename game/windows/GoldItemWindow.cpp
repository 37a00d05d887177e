/*
 * Shows a treasure chest and pays its coins when it is sold. OpenWindow is the way in: it stores
 * the gift, the factory and the reward on the window, then opens it, and OnPreOpen draws from
 * those fields. OnSellClick pays out, closes the window and then asks for an interstitial.
 */
#include "game/windows/GoldItemWindow.h"

#include "engine/log/Log.h"
#include "game/config/RefLanguage.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/progression/TipGiftInfo.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(GoldItemWindow);

namespace {
constexpr int kSellListener = 1;
}  // namespace

void GoldItemWindow::OpenWindow(TipGiftInfo* info, int factory) {
    // A missing gift is logged and nothing opens, since both the reward and the icon come from it.
    if (!info) {
        engine::logError("tipGiftInfo cant be null");
        return;
    }
    GoldItemWindow* win = Instance();
    if (!win) return;
    win->tipGiftInfo = info;
    win->factoryID = factory;
    // The reward is worked out once and stored, so the amount shown is exactly the amount paid.
    // These fields must be set before the window opens, because OnPreOpen reads them.
    win->reward = info->GetRewardCount();
    WindowMgr::Instance().OpenWindow<GoldItemWindow>();
}

void GoldItemWindow::InitCtrl() {
    engine::SceneObject* go = object();
    txtTitle = Util::GetChildControl<engine::ui::Text>(go, "Root/title/txtTitle");
    txtDesc = Util::GetChildControl<engine::ui::Text>(go, "Root/txtTip");
    txtCount = Util::GetChildControl<engine::ui::Text>(go, "Root/txtCount");
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "Root/iconGold");
    btnSell = Util::GetChildControl<engine::ui::Button>(go, "Root/btnOK");
}

void GoldItemWindow::InitMsg() {
    if (btnSell) btnSell->addListener(this, kSellListener, [this] { OnSellClick(); });
}

void GoldItemWindow::ClearMsg() {
    if (btnSell) btnSell->removeListener(this, kSellListener);
}

void GoldItemWindow::OnPreOpen() {
    Util::SetText(txtTitle, "TREASURE CHEST!");
    Util::SetText(txtDesc, "Great, we got a treasure chest. You can get a lot of money by selling it!");
    // The factories' table names no picture of their own: the chest shows the gift's icon.
    if (tipGiftInfo) Util::SetSprite(imgIcon, tipGiftInfo->GetIconStr(false, factoryID), "UI");
    if (txtCount) txtCount->text = ToolMgr::Instance().ACNum(reward);
}

void GoldItemWindow::OnSellClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    // The coins start from this window's position, so the message is sent while the window is
    // still open.
    Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Cash, object()->transform().position(), 20));
    // This is the actual payment; the message above carries the currency, a position and a number,
    // but not the reward.
    CurrencyMgr::Instance().AddCoin(reward);
    WindowMgr::Instance().CloseWindow<GoldItemWindow>();
    ZarnGames::AdManager::Instance()->ShowInterstitialAD();
}

}  // namespace game
