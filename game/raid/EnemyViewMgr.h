#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace game {

class EnemyInfo;
class EnemyView;
class FactoryView;

// The robber models of the raid on the factory shown: built when a wave is made, stepped each frame after the
// guardians' models, cleared with the wave. Models are made on first need and kept for the run, one set per
// robber model (the four take turns by raid level) and one boss.
class EnemyViewMgr : public Singleton<EnemyViewMgr> {
public:
    EnemyViewMgr();
    ~EnemyViewMgr();

    void Init();
    void Clear() { ClearMsg(); }
    void InitMsg();
    void ClearMsg();
    void Update();

    EnemyView* GetViewFromInfo(const EnemyInfo* info) const;
    void RefreshList();
    EnemyView* CreateEnemy(int id, EnemyInfo* info, FactoryView* factoryView);
    int GetEnemyId() const;
    void RefreshTipClick();

    std::vector<std::unique_ptr<EnemyView>> itemProxyList;
    std::unique_ptr<EnemyView> bossView;
    glm::vec4 colorSoldier{1.0f};
    glm::vec4 colorTap{1.0f};

private:
    void OnInitEnemyView(const Args& args);
    void OnEnemyHPChange(const Args& args);
    void OnCreateTapTip(const Args& args);
    void OnCreateSoldierDamageTip(const Args& args);
    void OnClearAllEnemyView(const Args& args);
    void OnCreateEnemyBullet(const Args& args);
    void OnRefreshTipClick(const Args& args);
    void OnAirSupportHit(const Args& args);
    template <class F>
    void EachMsg(F&& f);
};

}  // namespace game
