/*
 * Shows the defeat result and pays the fighting soldiers their consolation EXP. OnPreOpen does
 * both: it grants the EXP, fills one row per soldier and sizes the panel to match. The loss text
 * arrives separately through SetData, which EnemyMgr calls after opening the window.
 */
#include "game/raid/EnemyVictoryWindow.h"

#include "engine/core/SceneObject.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/raid/SoldierInfo.h"
#include "game/raid/SoldierMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(EnemyVictoryWindow);

namespace {
// Adding and removing the click listener must use the same id.
constexpr int kCloseListener = 1;
}  // namespace

bool EnemyVictoryWindow::IsOpen() { return WindowMgr::Instance().IsOpen(kName); }

void EnemyVictoryWindow::InitCtrl() {
    engine::SceneObject* go = object();
    btnClsoe = Util::GetChildControl<engine::ui::Button>(go, "Root/BG/btnClose");
    txtDes = Util::GetChildControl<engine::ui::Text>(go, "Root/BG/missionsBg/txtCount");
    bgRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/BG");
    rootGO = go->find("Root/BG/img");
    SR = Util::GetChildControl<engine::ui::ScrollRect>(go, "Root/BG/img/SR");
    contentRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/BG/img/SR/content");
    layoutGroup = Util::GetChildControl<engine::ui::GridLayoutGroup>(go, "Root/BG/img/SR/content");
    itemTemplate = go->find("Root/BG/img/SR/content/imgIcon");
    // The template is only a pattern for the rows, so it stays hidden itself.
    Util::SetExpandActive(itemTemplate, false);
}

void EnemyVictoryWindow::InitMsg() {
    if (btnClsoe) btnClsoe->addListener(this, kCloseListener, [this] { OnCloseClick(); });
}

void EnemyVictoryWindow::ClearMsg() {
    if (btnClsoe) btnClsoe->removeListener(this, kCloseListener);
}

void EnemyVictoryWindow::OnPreOpen() {
    const std::vector<SoldierInfo*> fought = SoldierMgr::Instance().GetFightSoldier();
    Util::SetExpandActive(rootGO, !fought.empty());
    if (bgRT) {
        bgRT->anchoredPosition = {0.0f, 0.0f};
        bgRT->sizeDelta = {497.6f, fought.empty() ? 350.0f : 649.0f};
    }
    size_t i = 0;
    for (SoldierInfo* s : fought) {
        // Read once before AddExp, so the row shows exactly the amount granted. Each opening
        // grants EXP again.
        const int64_t exp = s->GainFailedExpValue();
        s->AddExp(exp);
        if (auto* row = ExpItemView::RowAt(itemProxyList, i++, itemTemplate))
            row->SetData(s->GetIconName(), "+" + std::to_string(exp), false);
    }
    // Rows left from an earlier, longer list are cleared and kept for reuse.
    for (; i < itemProxyList.size(); ++i) itemProxyList[i]->ClearData();
    if (contentRT && layoutGroup) {
        const int n = static_cast<int>(fought.size());
        // Rounds up to rows of three: 3 soldiers give 1 row, 4 give 2. With none, -1 / 3 truncates
        // to 0, leaving 1.
        const float rows = static_cast<float>((n - 1) / 3 + 1);
        contentRT->sizeDelta.y = rows * (layoutGroup->cellSize.y + layoutGroup->spacing.y);
    }
    if (SR) SR->setScrollFraction({0.0f, 1.0f});
}

void EnemyVictoryWindow::SetData(const std::string& des) {
    if (txtDes) txtDes->text = "-" + des;
}

void EnemyVictoryWindow::OnCloseClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    WindowMgr::Instance().CloseWindow<EnemyVictoryWindow>();
}

}  // namespace game
