/*
 * Draws the farm's waiting pile and passes the collect click on to FarmMgr, which holds the
 * amounts. The constructor looks up the scene parts once; SetData then draws, shows and starts
 * listening, while ClearData hides the pile and stops listening, and also runs from the
 * destructor. While listening, a FarmCollectChange leads to RefreshCollect, which reads FarmMgr
 * afresh. A click redraws nothing directly: FarmMgr empties the pile and its message brings the
 * redraw.
 */
#include "game/farm/FarmCollectView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/farm/FarmMgr.h"
#include "game/farm/FarmViewMgr.h"

namespace game {

namespace {

void fill(std::vector<engine::Ref<engine::SceneObject>>& list, engine::SceneObject* parent) {
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i) list.emplace_back(parent->child(i));
}

// Pieces show in child order, so a growing n adds to those already on; n past the end shows the
// whole list and 0 hides it.
void showFirst(std::vector<engine::Ref<engine::SceneObject>>& list, int n) {
    for (size_t i = 0; i < list.size(); ++i)
        if (auto* o = list[i].get()) o->setActive(static_cast<int>(i) < n);
}

int countShown(const std::vector<engine::Ref<engine::SceneObject>>& list) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const auto& r) { return r.get() && r->selfActive(); }));
}

void setText(engine::ui::Text* text, const std::string& value) {
    // Writes only a changed value, so a refresh with the same amounts leaves the text alone.
    if (text && text->text != value) text->text = value;
}

}  // namespace

FarmCollectView::FarmCollectView(engine::SceneObject* itemGO) : ItemGO(itemGO) {
    if (!itemGO) return;
    CollectUIGO = itemGO->find("Collect");
    SpawnPosTR = itemGO->find("SpawnPos");
    btnCollect = Util::GetChildControl<engine::ui::Button>(itemGO, "Collect/Canvas/btnUpgrade");
    txtGold = Util::GetChildControl<engine::ui::Text>(itemGO, "Collect/Canvas/btnUpgrade/txtGold");
    txtDiamond = Util::GetChildControl<engine::ui::Text>(itemGO, "Collect/Canvas/btnUpgrade/txtDiamond");
    fill(goldList, itemGO->find("Money"));
    fill(diamondList, itemGO->find("Diaomd"));
    if (auto* b = btnCollect.get()) b->addListener(this, 0, [this] { OnBtnCollectClick(); });
}

FarmCollectView::~FarmCollectView() { ClearData(); }

void FarmCollectView::SetData() {
    RefreshCollect();
    if (auto* go = ItemGO.get()) go->setActive(true);
    // The flag keeps a second SetData from registering the listener again, and lets ClearData run
    // twice, as when the destructor follows a close.
    if (!listening_)
        Send::RegisterMsg(SendType::FarmCollectChange, Listener<&FarmCollectView::OnFarmCollectChange>(this));
    listening_ = true;
}

void FarmCollectView::ClearData() {
    if (auto* go = ItemGO.get()) go->setActive(false);
    if (listening_)
        Send::UnregisterMsg(SendType::FarmCollectChange, Listener<&FarmCollectView::OnFarmCollectChange>(this));
    listening_ = false;
}

void FarmCollectView::RefreshCollect() {
    auto& farm = FarmMgr::Instance();
    const int count = farm.CollectCount();
    if (count <= 0) {
        if (auto* ui = CollectUIGO.get()) ui->setActive(false);
        showFirst(goldList, 0);
        showFirst(diamondList, 0);
        return;
    }
    if (auto* ui = CollectUIGO.get()) ui->setActive(true);
    const FarmCollectData data = farm.GetFarmCollectData();
    const int diamonds = static_cast<int>(std::ceil(data.Diamond));
    setText(txtDiamond.get(), std::to_string(diamonds));
    setText(txtGold.get(), ToolMgr::Instance().ACNum(data.Gold, false, 3));
    showFirst(diamondList, diamonds);
    // Comparing with half the list before doubling keeps 2 * count from overflowing on a huge
    // count. With 10 pieces, 3 minerals show 6 and 6 minerals show all 10.
    showFirst(goldList, count > static_cast<int>(goldList.size()) / 2 ? static_cast<int>(goldList.size()) : 2 * count);
}

void FarmCollectView::OnBtnCollectClick() {
    FarmMgr::Instance().Collect(FarmViewMgr::Instance().FarmToTopTR(SpawnPosTR.get()));
}

int FarmCollectView::ShownGoldPieces() const { return countShown(goldList); }
int FarmCollectView::ShownDiamondPieces() const { return countShown(diamondList); }

}  // namespace game
