#pragma once

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

class TipInfo;
class TipPanelProxy;

// One tip button of the tip panel. Made once and reused: shown for a tip, freed by its own tap, which opens the
// tip's window. The button's listener lives as long as the button: both go with the main window.
class TipBtnView {
public:
    TipBtnView(TipPanelProxy* panel, engine::SceneObject* go);
    TipBtnView(const TipBtnView&) = delete;
    TipBtnView& operator=(const TipBtnView&) = delete;

    void Show(TipInfo* tip);

    engine::SceneObject* go = nullptr;
    TipInfo* tipInfo = nullptr;
    bool isShow = false;
    engine::ui::Button* btnTip = nullptr;
    engine::ui::Image* imgIcon = nullptr;
    int factoryID = 0;
    TipPanelProxy* tipPanel = nullptr;

private:
    void OnClick();
};

}  // namespace game
