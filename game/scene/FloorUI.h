#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/config/RefEnums.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class FloorInfo;
class FloorView;
class GuideClickProxy;
class OilInfo;

// The in-world panel on a floor's belt: income per second, level, stars, prestige medal, the upgrade and
// prestige-reset buttons and the oil-well buttons. It only reads its floor and calls the floor's own
// operations.
class FloorUI {
public:
    // The upgrade button's colour when the upgrade is affordable, and when it is not.
    static constexpr const char* COLOR_UNLOCK = "#5ED918FF";
    static constexpr const char* COLOR_LOCK = "#21981AFF";

    explicit FloorUI(engine::SceneObject* itemGO);
    ~FloorUI();
    FloorUI(const FloorUI&) = delete;
    FloorUI& operator=(const FloorUI&) = delete;

    void SetData(game::FloorView* floorView);
    void Refresh();
    void RefreshIncome();
    void RefreshOilBtn();
    void RefreshOilUnlockTime();
    // Forgets the floor and hides the panel.
    void ClearData();

    // The floor at its top level may be reset to the next prestige stage.
    bool ShowsResetOffer() const;

    // What the panel's buttons do for a floor. The scenario actions come here too, since the view of a floor
    // is built only once the drill has bored for it.
    // A floor at its top level offers the prestige button in place of the upgrade button.
    static bool ShowsResetOffer(const game::FloorInfo& floor);
    // The upgrade button: true when the floor went up a level.
    static bool UpgradeFloor(game::FloorInfo* floor);
    // The prestige button: the prestige window for the floor.
    static void OpenResetWindow(game::FloorInfo* floor);
    // The oil-well button of a well for sale: the oil window for it.
    static void OpenOilUnlockWindow(game::OilInfo* oil);
    // The drilling button of a well ready to drill.
    static void StartOilDrilling(game::OilInfo* oil);

    engine::SceneObject* ItemGO = nullptr;
    engine::Transform* Trans = nullptr;
    game::FloorView* FloorView = nullptr;
    game::FloorInfo* FloorInfo = nullptr;
    game::OilInfo* oilInfo = nullptr;

    engine::ui::Text* txtLevel = nullptr;
    engine::ui::Text* txtCost = nullptr;
    engine::ui::Text* txtIncome = nullptr;
    engine::ui::Text* txtOilDes = nullptr;
    engine::ui::Text* txtOilTime = nullptr;
    engine::ui::Image* fillBG = nullptr;
    engine::ui::Image* imgFill = nullptr;
    engine::ui::Image* imgBtn = nullptr;
    engine::ui::Image* imgMedal = nullptr;
    engine::ui::Button* btnUpgrade = nullptr;
    engine::ui::Button* btnReset = nullptr;
    engine::ui::Button* btnOilUnlock = nullptr;
    engine::ui::Button* btnOilStart = nullptr;
    engine::SceneObject* startsTR = nullptr;
    std::vector<engine::SceneObject*> starList;
    engine::ParticleSystem* psCoin = nullptr;
    engine::SceneObject* GuideGO = nullptr;
    GuideClickProxy* guideClickProxy = nullptr;
    engine::SceneObject* OilTimeGO = nullptr;

private:
    void OnUpgradeClick();
    void OnResetClick();
    void OnOilUnlockClick();
    void OnOilStartClick();

    // The buttons hooked by the constructor, unhooked when the panel goes.
    std::vector<engine::Ref<engine::ui::Button>> hooked_;
};

}  // namespace game
