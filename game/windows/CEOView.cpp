/*
 * Draws one CEO into a cell and handles its upgrade button; CEOSkillLines builds the skill text
 * and is also used outside the cell. The constructor binds the controls under the given object and
 * adds the click listener, which the destructor removes. SetData shows a CEO and Clear hides the
 * cell, so one view can serve different CEOs in turn.
 */
#include "game/windows/CEOView.h"

#include "engine/text/Text.h"

#include "game/config/RefCEOSkill.h"
#include "game/config/RefEnums.h"
#include "game/config/RefLanguage.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/progression/CEOInfo.h"
#include "game/windows/MsgTipWindow.h"

namespace game {

namespace {
constexpr int kUpgradeListener = 1;

// Skill additions are small decimals: two places at most, no trailing zeros.
std::string plainNumber(double v) { return engine::text::formatNumber(v, "0.##"); }
}  // namespace

std::string CEOSkillLines(const CEOInfo& info) {
    std::string out;
    for (const RefCEOSkill* skill : info.skillList) {
        if (!skill) continue;
        double value = info.GetSkillAddition(*skill);
        // An addition of 0.15 becomes 15 and is shown as "+15", while the first skill type keeps
        // it as "+0.15". A negative value brings its own minus sign, and zero reads "+0".
        if (skill->CEOSkillType != CEOSkillType{}) value *= 100.0;
        const std::string shown = value >= 0 ? "+" + plainNumber(value) : plainNumber(value);
        // The break goes in front of every line but the first, so the text never ends in an empty
        // line.
        if (!out.empty()) out += "\n";
        out += RefLanguage::GetValueParam(skill->Desc, {shown});
    }
    return out;
}

CEOView::CEOView(engine::SceneObject* g) : go(g) {
    imgIcon = Util::GetChildControl<engine::ui::Image>(go, "BG/icon");
    txtLv = Util::GetChildControl<engine::ui::Text>(go, "BG/Text");
    txtTitle = Util::GetChildControl<engine::ui::Text>(go, "BG/Text (1)");
    txtDesc = Util::GetChildControl<engine::ui::Text>(go, "BG/Text (2)");
    txtCost = Util::GetChildControl<engine::ui::Text>(go, "BG/btnCollect/txtCount");
    btnUpgrade = Util::GetChildControl<engine::ui::Button>(go, "BG/btnCollect");
    imgLock = go ? go->find("unactive") : nullptr;
    // The listener captures this view's address, which is why the view cannot be copied and must
    // remove the listener when destroyed.
    if (auto* b = btnUpgrade.get()) b->addListener(this, kUpgradeListener, [this] { OnUpgradeClick(); });
}

CEOView::~CEOView() {
    // The button belongs to the scene and may be destroyed before the view, so it is resolved
    // through its Ref.
    if (auto* b = btnUpgrade.get()) b->removeListener(this, kUpgradeListener);
}

void CEOView::SetData(CEOInfo* info) {
    ceoInfo = info;
    // A null CEO leaves the cell as it looks; hiding it is left to Clear.
    if (!info) return;
    Util::SetSprite(imgIcon, info->GetCEOIcon(), "UI");
    if (go) go->setActive(true);
    Refresh();
}

void CEOView::Refresh() {
    if (!ceoInfo) return;
    const int lv = ceoInfo->Lv();
    if (txtLv) txtLv->text = RefLanguage::GetValueParam("Lv {0}", {static_cast<int64_t>(lv)});
    if (txtTitle) txtTitle->text = RefLanguage::GetValue(ceoInfo->GetName());
    if (txtDesc) txtDesc->text = CEOSkillLines(*ceoInfo);
    if (txtCost) txtCost->text = ToolMgr::Instance().ACNum(ceoInfo->GetCost());
    // Levels 1 to 4 can be upgraded here. At 0 the lock shows instead, and from 5 on neither the
    // button nor the lock does.
    if (auto* b = btnUpgrade.get()) b->object()->setActive(lv >= 1 && lv <= 4);
    if (imgLock) imgLock->setActive(lv <= 0);
}

void CEOView::OnUpgradeClick() {
    if (!ceoInfo) return;
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (ceoInfo->CanUpgrade())
        ceoInfo->Upgrade(false);
    else
        MsgTipWindow::ShowTip("Not much diamonds");
}

void CEOView::Clear() {
    ceoInfo = nullptr;
    if (go) go->setActive(false);
}

}  // namespace game
