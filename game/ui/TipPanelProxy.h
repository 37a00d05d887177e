#pragma once

#include <memory>
#include <vector>

#include "game/core/Send.h"
#include "game/ui/TipBtnView.h"

namespace engine {
class SceneObject;
namespace ui {
class GridLayoutGroup;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace game {

// The tip buttons on the left of the top panel: one per tip the tip manager offers, the latest last. Its height
// follows the buttons shown.
class TipPanelProxy {
public:
    explicit TipPanelProxy(engine::SceneObject* go);
    TipPanelProxy(const TipPanelProxy&) = delete;
    TipPanelProxy& operator=(const TipPanelProxy&) = delete;
    ~TipPanelProxy();

    // The main window opened: listens to the offered tips.
    void SetData();
    // The main window closed; the buttons shown stay.
    void ClearData();
    void RefreshHeight();

    engine::SceneObject* ItemGO() const { return itemGO_; }

    engine::ui::RectTransform* rectTr = nullptr;
    engine::ui::GridLayoutGroup* gridLayout = nullptr;
    // The button template, kept hidden.
    engine::SceneObject* prefabView = nullptr;
    std::vector<std::unique_ptr<TipBtnView>> viewList;
    // Buttons shown when the height was last set; -1 before the first time.
    int activeCount = -1;

private:
    void ShowTip(const Args& args);
    // The last free button, or a new one cloned from the template.
    TipBtnView* GetTipView();
    void Listen(bool on);

    engine::SceneObject* itemGO_ = nullptr;
    bool listening_ = false;
};

}  // namespace game
