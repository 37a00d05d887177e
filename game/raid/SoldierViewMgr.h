#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace engine {
class SceneObject;
}

namespace game {

class SoldierInfo;
class SoldierView;

// The guardian models on the guard posts: made on first need per guardian template and reused for the run,
// stepped each frame while shown, and told of their guardian's hits, EXP and revival.
class SoldierViewMgr : public Singleton<SoldierViewMgr> {
public:
    SoldierViewMgr();
    ~SoldierViewMgr();

    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    void Update();

    SoldierView* CreateView(SoldierInfo* info, engine::SceneObject* parent);
    SoldierView* GetViewFromInfo(const SoldierInfo* info) const;
    const std::vector<std::unique_ptr<SoldierView>>& SoldierViewList() const { return soldierViewList; }

    glm::vec4 colorTip{1.0f};

private:
    void OnSoldierHPChange(const Args& args);
    void OnCreateSoldierBullet(const Args& args);
    void OnSoldierInfoExpChange(const Args& args);
    void OnRefreshSoldierReliveTime(const Args& args);
    void OnCreateEnemyDamageTip(const Args& args);
    template <class F>
    void EachMsg(F&& f);

    std::vector<std::unique_ptr<SoldierView>> soldierViewList;
};

}  // namespace game
