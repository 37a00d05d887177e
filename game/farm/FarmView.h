#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/Send.h"
#include "game/farm/HumanView.h"

namespace engine {
class SceneObject;
namespace render {
class Camera;
}  // namespace render
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class CEOInfo;

// The farm's root view: the farm camera the player pans by dragging, the conveyor segments with their
// purchase panel, the decorations with theirs, the CEO buildings with their panels, and the walking workers.
class FarmView {
public:
    static constexpr float smoothTime = 0.2f;
    // A drag across the whole screen moves the camera this far.
    static constexpr float kPanPerScreen = 50.0f;
    static constexpr glm::vec3 minPos{2.2f, 0.0f, -10.9f};
    static constexpr glm::vec3 maxPos{112.5f, 0.0f, 119.0f};

    explicit FarmView(engine::SceneObject* itemGO);
    ~FarmView();
    FarmView(const FarmView&) = delete;
    FarmView& operator=(const FarmView&) = delete;

    // Shown: the farm root, buildings, workers and panels refreshed, listeners on.
    void SetData();
    // Hidden: the root off, the workers stopped, listeners off. The pan position stays.
    void ClearData();
    // The pan (while shown) and the workers.
    void Update(float dt);

    // The pan target for a drag from `from` to `to` (screen pixels) started at `start`, clamped.
    static glm::vec3 PanTarget(const glm::vec3& start, glm::vec2 from, glm::vec2 to, glm::vec2 screen);

    void RefreshConveyors();
    void RefreshConvyorUI();
    void RefreshConveyorButtons();
    void RefreshBuilding();
    void RefreshDecorations();
    bool IsCanUnlockConveyor() const;

    bool IsShown() const { return shown_; }
    engine::SceneObject* object() const { return ItemGO.get(); }
    engine::render::Camera* camera() const { return m_camera.get(); }
    engine::SceneObject* cameraObject() const { return cameraGO.get(); }
    glm::vec3 targetPos{0.0f};
    glm::vec3 defaultCameraPos{0.0f};

    // What the scene offers now.
    int SegmentCount() const { return static_cast<int>(segments_.size()); }
    int ShownSegments() const;
    engine::SceneObject* conveyorPanel() const { return conveyorUI_.get(); }
    engine::ui::Button* conveyorDiamondButton() const { return btnConveyor_.get(); }
    engine::ui::Button* conveyorAdButton() const { return btnConveyorAd_.get(); }
    int DecorationCount() const { return static_cast<int>(decorations_.size()); }
    int ShownDecorations() const;
    engine::SceneObject* decorationPanel() const { return decorationUI_.get(); }
    engine::ui::Button* decorationButton() const { return btnDecoration_.get(); }
    engine::SceneObject* building(size_t i) const { return i < buildings_.size() ? buildings_[i].go.get() : nullptr; }
    engine::ui::Button* buildingButton(size_t i) const {
        return i < buildings_.size() ? buildings_[i].btn.get() : nullptr;
    }
    size_t BuildingCount() const { return buildings_.size(); }
    const std::vector<std::unique_ptr<HumanView>>& Humans() const { return humanList; }
    const std::vector<engine::Ref<engine::SceneObject>>& MovePoints() const { return pointList; }

private:
    struct Building {
        engine::Ref<engine::SceneObject> go;
        engine::Ref<engine::SceneObject> ui;
        engine::Ref<engine::ui::Button> btn;
        engine::Ref<engine::ui::Text> txtCost;
        engine::Ref<engine::SceneObject> imgBuild;
        engine::Ref<engine::SceneObject> imgUpgrade;
        CEOInfo* ceo = nullptr;
        engine::TweenHandle drop;
    };

    void InitBuildings();
    void RefreshBuilding(Building& b);
    void OnBuildingClick(size_t i);
    void SuccessUpgrade(size_t i);
    void OnDecorationClick();
    void UpdateCamera(float dt);

    void OnConveyorLevelChange(const Args&);
    void OnHireCountChange(const Args&) { RefreshBuilding(); }
    void OnButtonsChange(const Args&) { RefreshConveyorButtons(); }

    engine::Ref<engine::SceneObject> ItemGO;
    engine::Ref<engine::SceneObject> cameraGO;
    engine::Ref<engine::render::Camera> m_camera;
    glm::vec2 firstInputPos{0.0f};
    glm::vec3 lastPos{0.0f};
    glm::vec3 velocity{0.0f};
    bool dragging_ = false;
    bool shown_ = false;

    std::vector<engine::Ref<engine::SceneObject>> segments_;
    engine::Ref<engine::SceneObject> conveyorUI_;
    engine::Ref<engine::ui::Button> btnConveyor_;
    engine::Ref<engine::ui::Button> btnConveyorAd_;
    engine::Ref<engine::ui::Text> txtConveyorCost_;
    engine::Ref<engine::SceneObject> conveyorTarget_;

    std::vector<engine::Ref<engine::SceneObject>> decorations_;
    engine::Ref<engine::SceneObject> decorationUI_;
    engine::Ref<engine::ui::Button> btnDecoration_;
    std::vector<engine::TweenHandle> decorationDrops_;

    std::vector<Building> buildings_;
    std::vector<engine::Ref<engine::SceneObject>> pointList;
    std::vector<std::unique_ptr<HumanView>> humanList;
};

}  // namespace game
