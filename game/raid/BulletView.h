#pragma once

#include <glm/glm.hpp>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "game/economy/EconomyEnums.h"

namespace engine {
class SceneObject;
}

namespace game {

class EnemyInfo;
class SoldierInfo;

// clang-format off
#define STRATA_BULLET_TYPES(X) X(None, 0) X(Enemy, 1) X(Soldier, 2) X(AirSupport, 3)
// clang-format on
STRATA_DEFINE_ENUM(BulletType, STRATA_BULLET_TYPES)

// One shot in flight: it leaves the shooter's muzzle point, flies straight along the world x axis at 2 units a
// second and, once it has covered the x distance to its target, sends the hit that deals the shot's damage
// (a guardian's SoldierHit, a robber's EnemyHit, the helicopter's AirSupportHit).
class BulletView {
public:
    static constexpr float speed = 2.0f;

    BulletView(engine::SceneObject* itemGO, BulletType type);

    // Launches towards the target; without either point the shot lands at once.
    void SetData(engine::SceneObject* spawnTR, engine::SceneObject* targetTR);
    void SetInfo(SoldierInfo* soldier, EnemyInfo* enemy);
    void Update(float dt);
    void Hit();
    void ClearData();

    engine::SceneObject* ItemGO() const { return itemGO_.get(); }
    float MoveTime() const { return moveTime; }

    ItemState State = ItemState::None;
    BulletType CurBulletType = BulletType::None;
    SoldierInfo* CurSoldierInfo = nullptr;
    EnemyInfo* CurEnemyInfo = nullptr;
    bool IsHit = true;
    glm::vec3 dir{0.0f};
    const glm::vec3 dirSoldier{-1.0f, 0.0f, 0.0f};
    const glm::vec3 dirEnemy{1.0f, 0.0f, 0.0f};

private:
    void CheckHit(float dt);

    engine::Ref<engine::SceneObject> itemGO_;
    engine::Ref<engine::SceneObject> targetTR_;
    float curTime = 0.0f;
    float moveTime = 1.0f;
};

}  // namespace game
