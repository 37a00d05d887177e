#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// The antique model inside the dig window: its clods ("Root/clodbroken"'s children) and its dust cover
// ("Root/stains"), and how much of the stone is off.
class AntiqueView {
public:
    engine::Ref<engine::SceneObject> ItemGO;
    engine::SceneObject* brokenTR = nullptr;
    engine::SceneObject* dustTR = nullptr;
    int curBrokenCount = 0;
    float fillMul = 1.3f;
    engine::Ref<engine::SceneObject> effectGO;
    std::vector<engine::Ref<engine::SceneObject>> stoneList;

    void SetData(engine::SceneObject* model);
    // Counts knocked-off clods; true (and the dust shown) once fillMul times them reaches the clod count.
    bool BrokenStone(int count);
    float GetStoneFill() const;
    // Every clod still in place flies off.
    void BrokenAllStone();
    void HideDust();
    // Destroys the model at once and hands the effect back.
    void ClearData();

    // The knock a struck clod gets: off the "Stone" layer, a heavy body, an explosion from `from`.
    static void Blast(engine::SceneObject* clod, const glm::vec3& from);
};

}  // namespace game
