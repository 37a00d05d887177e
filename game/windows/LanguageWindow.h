#pragma once

#include <memory>
#include <vector>

#include "game/ui/BaseWindowWrapper.h"
#include "game/windows/LangBtnView.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

namespace game {

// The list of the game's languages, one button each under their own names; choosing one switches the game to
// it at once and closes the list.
class LanguageWindow : public BaseWindowWrapper<LanguageWindow> {
    STRATA_COMPONENT(LanguageWindow)
public:
    engine::ui::Button* btnClose = nullptr;
    engine::SceneObject* viewPrefab = nullptr;
    std::vector<std::unique_ptr<LangBtnView>> btnViewList;

    void OnCloseClick();

protected:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
};

}  // namespace game
