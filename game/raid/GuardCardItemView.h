#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/raid/GuardCarMgr.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// One dealt card of the guardian-card draw: face down until tapped, then its guardian's name and stars and
// either the new guardian itself (its model, and it joins) or the EXP it brings to a known guardian.
class GuardCardItemView {
public:
    explicit GuardCardItemView(engine::SceneObject* go);
    ~GuardCardItemView();
    GuardCardItemView(const GuardCardItemView&) = delete;
    GuardCardItemView& operator=(const GuardCardItemView&) = delete;

    void SetData(const CardReward& reward, int cardID);
    // Face down and tappable again, unless it was revealed.
    void SetInteractable(bool on);
    void OnClick();
    void ClearData();

    engine::Ref<engine::SceneObject> ItemGO;
    engine::ui::Button* btnCard = nullptr;
    engine::ui::Image* imgCardBG = nullptr;
    engine::SceneObject* imgCard = nullptr;
    engine::ui::Image* imgCardIcon = nullptr;
    engine::ui::Text* txtExp = nullptr;
    engine::SceneObject* imgChoose = nullptr;
    engine::SceneObject* txtNameGO = nullptr;
    engine::ui::Text* txtName = nullptr;
    std::vector<engine::SceneObject*> starList;
    engine::SceneObject* modelTR = nullptr;
    engine::ui::Image* imgPortrait = nullptr;
    engine::Ref<engine::SceneObject> soldierGO;
    int CardID = 0;
    CardReward reward;
    bool isChoose = false;
};

}  // namespace game
