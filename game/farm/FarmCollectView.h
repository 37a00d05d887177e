#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Send.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// The farm's collect pile: heaps of cash and diamonds that grow with what waits, and the button that pays it
// out. Shown with the farm.
class FarmCollectView {
public:
    explicit FarmCollectView(engine::SceneObject* itemGO);
    ~FarmCollectView();
    FarmCollectView(const FarmCollectView&) = delete;
    FarmCollectView& operator=(const FarmCollectView&) = delete;

    // The farm opens: the pile shows what waits and follows FarmCollectChange.
    void SetData();
    void ClearData();
    // Hidden panel and heaps when nothing waits; else the amounts, ceil(diamonds) diamond pieces and two cash
    // pieces per mineral (as many as there are).
    void RefreshCollect();
    void OnBtnCollectClick();

    engine::ui::Button* button() const { return btnCollect.get(); }
    engine::SceneObject* spawnPos() const { return SpawnPosTR.get(); }
    int ShownGoldPieces() const;
    int ShownDiamondPieces() const;

private:
    void OnFarmCollectChange(const Args&) { RefreshCollect(); }

    engine::Ref<engine::SceneObject> ItemGO;
    engine::Ref<engine::SceneObject> CollectUIGO;
    engine::Ref<engine::SceneObject> SpawnPosTR;
    engine::Ref<engine::ui::Button> btnCollect;
    engine::Ref<engine::ui::Text> txtGold;
    engine::Ref<engine::ui::Text> txtDiamond;
    std::vector<engine::Ref<engine::SceneObject>> goldList;
    std::vector<engine::Ref<engine::SceneObject>> diamondList;
    bool listening_ = false;
};

}  // namespace game
