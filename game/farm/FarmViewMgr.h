#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/core/Send.h"
#include "game/core/Singleton.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class FarmBubbleView;
class FarmCollectView;
class FarmFactoryInfo;
class FarmMineView;
class FarmTrunkView;
class FarmView;

// The farm scene: built once at start-up from its template and kept for the run, shown in place of the mine
// while the last ShowFarm said so. It draws the production chains (which run shown or not), brings the trucks
// to the pile, and routes the farm's messages to the views of the sites they concern.
class FarmViewMgr : public Singleton<FarmViewMgr> {
public:
    FarmViewMgr();
    ~FarmViewMgr();

    // Builds the scene (one site view per "FarmBuild/Mines" child while sites and mineral models last), the
    // bubble, and runs a show and a hide so that every view has set itself up once and the farm starts hidden.
    void Init();
    // Starts reading the farm scene's template in the background, for the Init that builds it.
    static void PrefetchScene();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }
    // Every frame of play, after the chains have stepped.
    void Update();

    void ShowFarm(bool show);
    // Places the top bar's fly anchor over a farm object and returns where the flying icons start.
    glm::vec3 FarmToTopTR(engine::SceneObject* tr) const;
    bool IsCanUnlockConveyor() const;

    // A free truck (or a new one), set up at the pile (`isInit`) or at the spawn point.
    FarmTrunkView* CreateCollectView(bool isInit);
    // The next truck drives in.
    void CreateCollectTrunk(bool isInit);
    // Every truck is cleared; none is current.
    void RecycleCollect();

    bool IsBuilt() const { return static_cast<bool>(farmGO); }
    engine::SceneObject* root() const { return farmGO.get(); }
    FarmView* view() const { return m_farm.get(); }
    FarmCollectView* collectView() const { return farmCollectView.get(); }
    FarmBubbleView* bubbleView() const { return bubble_.get(); }
    FarmMineView* GetMineView(const FarmFactoryInfo* site) const;
    FarmTrunkView* CurrentTrunk() const { return curTrunk; }
    const std::vector<std::unique_ptr<FarmTrunkView>>& Trunks() const { return trunkList; }

private:
    void OnShowFarm(const Args& args);
    void OnCollectFarmDropView(const Args& args);
    void OnAddNewTrunk(const Args&) { CreateCollectTrunk(false); }
    void OnFarmFactoryStateChange(const Args& args);
    void OnRefreshFarmUpgradeLevel(const Args& args);
    void OnShowUpgradeEffect(const Args& args);

    engine::Ref<engine::SceneObject> farmGO;
    std::unique_ptr<FarmView> m_farm;
    std::vector<std::unique_ptr<FarmMineView>> mineViews;
    std::vector<engine::Ref<engine::SceneObject>> minerList;
    engine::Ref<engine::SceneObject> trunkModel;
    std::vector<std::unique_ptr<FarmTrunkView>> trunkList;
    FarmTrunkView* curTrunk = nullptr;
    std::unique_ptr<FarmCollectView> farmCollectView;
    engine::Ref<engine::SceneObject> moneyEffect;
    std::unique_ptr<FarmBubbleView> bubble_;
    bool shown_ = false;
};

}  // namespace game
