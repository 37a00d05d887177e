#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class FactoryInfo;
class FactoryView;
class FloorInfo;

// The in-world panel at the slot of the next floor to buy: its price, or the building permit's price and then
// the permit's countdown with its two skips (a rewarded ad or diamonds). It keeps no state of its own beyond
// references; buying and skipping go to the floor logic.
class FactoryUI {
public:
    // Where the panel sits for the floor at position 1; only y changes.
    static constexpr float kPanelX = 0.14f;
    static constexpr float kPanelTopY = 7.28f;
    static constexpr float kPanelZ = -11.14f;

    // Finds the panel's parts, hooks its four buttons and writes the pending label.
    explicit FactoryUI(engine::SceneObject* itemGO);
    ~FactoryUI();
    FactoryUI(const FactoryUI&) = delete;
    FactoryUI& operator=(const FactoryUI&) = delete;

    // Binds the view and its factory, shows the panel and redraws it.
    void SetData(FactoryView* factoryView);
    // Offers the factory's first floor that is not built yet, at that floor's slot; hidden when all are built.
    void RefreshUI();
    // The permit part: its price, or the countdown while the permit is pending.
    void RefreshUnlock();
    void ClearData();

    // The local y of the panel for the floor at position k (1..10) of its factory.
    static float PanelY(int k);
    // "h:mm:ss" with the whole hours of `seconds` (days folded in).
    static std::string CountdownText(double seconds);
    // The panel offers `floor` with its price button (a floor without a permit, or whose permit's wait is
    // over); otherwise with the permit's button or its running wait.
    static bool ShowsPriceButton(const FloorInfo& floor);

    // What the panel's buttons do for the floor it offers, once the drill is at rest: the price button
    // (`isBuilding` false) and the permit button (true), and the running wait's ad and diamond skips. A press
    // while the drill still bores for the floor just bought does nothing; the scenario actions call these
    // directly, so a script may buy floors back to back.
    void Unlock(bool isBuilding);
    void OnADClick();
    void OnSkipClick();

    engine::SceneObject* ItemGO() const { return itemGO.get(); }
    engine::Transform* Trans() const;
    FactoryView* GetFactoryView() const { return factoryView; }
    FactoryInfo* GetFactoryInfo() const { return factoryInfo; }
    FloorInfo* GetFloorInfo() const { return floorInfo; }

    // Panel parts.
    engine::Ref<engine::SceneObject> Lock;
    engine::Ref<engine::ui::Button> btnUnlock;
    engine::Ref<engine::ui::Text> txtCost;
    engine::Ref<engine::SceneObject> TimeLock;
    engine::Ref<engine::SceneObject> BuildingPermit;
    engine::Ref<engine::ui::Button> btnBuilding;
    engine::Ref<engine::ui::Text> txtBuildingCost;
    engine::Ref<engine::SceneObject> BuildingPermitPending;
    engine::Ref<engine::ui::Text> txtTime;
    engine::Ref<engine::ui::Button> btnAD;
    engine::Ref<engine::ui::Button> btnSkip;
    engine::Ref<engine::ui::Text> txtSkipCost;
    engine::Ref<engine::ui::Text> TextEfficiency;
    // The guide's hand on the price button, shown for a new player's first press only.
    engine::Ref<engine::SceneObject> guideHand;
    glm::vec3 offsetPos{kPanelX, 0.0f, kPanelZ};

private:
    void TryShowFloorCar();
    void Upgrade(bool adSelectCard);
    void RefreshWaitCutDown();
    // The offered floor can be acted on: a factory, an offered floor and a drill at rest.
    bool CanAct() const;
    void ShowPanel(bool show);
    // The panel offers the guide factory's first floor to a player whose guide has not begun.
    bool IsFirstPress() const;

    engine::Ref<engine::SceneObject> itemGO;
    FactoryView* factoryView = nullptr;
    FactoryInfo* factoryInfo = nullptr;
    FloorInfo* floorInfo = nullptr;
};

}  // namespace game
