#pragma once

#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/scene/FactoryView.h"

namespace engine::render {
class MeshRenderer;
}

namespace game {

// The factory view of a factory of type MC: its soil is one column of blocks that crack and dissolve under the
// drill instead of half layers, and its drill effects are two particle effects of its own.
class FactoryMCView : public FactoryView {
public:
    // How far a crack dissolves during a run.
    static constexpr float kCrackStart = 1.0f;
    static constexpr float kCrackEnd = 0.6f;

    explicit FactoryMCView(engine::SceneObject* itemGO);
    ~FactoryMCView() override;

    void ClearData() override;
    void InitIdleEffect() override {}
    void InitSoil() override;
    void InitDic(engine::SceneObject* parent, std::map<int, engine::Ref<engine::SceneObject>>& dic) override;
    void CreateEfffect() override {}
    void RefreshSoild() override;
    void HideSoild() override;
    void DrillAnim(FloorInfo* floor) override;
    void ShowDrillingEffect(bool drilling) override;
    void SetDrillEffect(int) override {}

    std::map<int, engine::Ref<engine::render::MeshRenderer>> crackDic;
    engine::Ref<engine::SceneObject> drillPs;
    engine::Ref<engine::SceneObject> drillIdle;
    engine::RoutineHandle CoWaitMove;

private:
    // Hides layer `key` and its crack once the dissolve is half way through the run.
    engine::Routine WaitDissolve(float seconds, int key, std::weak_ptr<int> alive);
    engine::TweenHandle crackTW;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
