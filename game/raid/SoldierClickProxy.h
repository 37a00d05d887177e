#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Send.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace game {

class SoldierInfo;
class SoldierView;

// A floor's guard post. It shows either its post button, whose hint blinks while a free guardian waits for a
// floor, or the floor's guardian model; taps on its collider go to the floor view with the guardian shown (none
// for an empty post).
class SoldierClickProxy : public engine::Component {
    STRATA_COMPONENT(SoldierClickProxy)
public:
    std::function<void(SoldierInfo*)> ClickEvent;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onColliderClick() override;

    void ShowSoldier(SoldierInfo* soldierInfo);
    void HideSoldier();
    void RecycleSoldier();
    void ClearData() { HideSoldier(); }
    void SetTipAnim(bool isShow);

    // The guardian shown on the post, or none.
    SoldierInfo* ShownSoldier() const { return shown_; }
    SoldierView* ItemView() const { return itemView; }
    const std::string& LastTrigger() const { return lastStr; }

    engine::SceneObject* btnGO = nullptr;         // child "Guard": the post button
    engine::SceneObject* SoldierPosTR = nullptr;  // child "SoldierPos": where the model stands

private:
    void OnFloorInfoSoldierChange(const Args& args);
    void OnAddSoldierInfoSuccess(const Args& args);
    template <class F>
    void EachMsg(F&& f);

    engine::Ref<engine::Animator> hintAnim_;
    SoldierView* itemView = nullptr;
    SoldierInfo* shown_ = nullptr;
    std::string lastStr;
};

}  // namespace game
