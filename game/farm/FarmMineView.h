#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/config/RefEnums.h"
#include "game/farm/FarmEnums.h"

namespace engine {
class Animator;
class PathCreator;
class SceneObject;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

namespace game {

class DustProxy;
class FarmChain;
class FarmFactoryInfo;
class FarmMinerItemView;

// One farm site on screen: the drill, the mound, the car and the factory with their level models, the
// products, batches and minerals of its production chain where the chain says they are, and the site's panel
// (the upgrade button once unlocked, the unlock button while it can be unlocked).
class FarmMineView {
public:
    FarmMineView(engine::SceneObject* itemGO, FarmFactoryInfo* site, engine::SceneObject* minerModel);

    // The farm opens: the level models and the parts after the site's state, at full size.
    void SetData();
    // The farm closes: the drill's products are lost with it (the chain forgets them too).
    void ClearData();
    // Places everything after the chain; makes models for new minerals. Runs shown or not.
    void Update(FarmChain* chain, bool isActive);
    // The site's state changed: a site unlocked now grows its parts in.
    void RefreshState(bool isInit);
    // Model i of each part shows at track level i; a new level grows in. The drill's and the factory's
    // animators play at 0.75 x their track's speed.
    void RefreshLevel(bool isInit);
    // The panel is shown until every track is at its top.
    void RefreshUI();
    void ShowUpgradeEffect(FactoryUpgradeType type);

    void OnBtnUpgradeClick();
    void OnBtnUnlockClick();

    FarmFactoryInfo* Site() const { return site_; }
    engine::SceneObject* object() const { return ItemGO.get(); }
    engine::ui::Button* upgradeButton() const { return btnUpgrade.get(); }
    engine::ui::Button* unlockButton() const { return btnUnlock.get(); }
    engine::SceneObject* mound() const { return mound_.get(); }
    engine::SceneObject* levelModel(FactoryUpgradeType type) const;
    engine::SceneObject* carRoot() const { return carRoot_.get(); }
    // The animators of a part's level model now shown that follow its speed (the drill's "Conveyor/Root", every
    // one under the factory's), and the car's load.
    std::vector<engine::Animator*> PartAnimators(FactoryUpgradeType type) const;
    DustProxy* CarDust() const;
    // Product and batch models now shown.
    int ShownProducts() const;
    int ShownBatches() const;

private:
    struct Part {
        engine::Ref<engine::SceneObject> root;  // what hides and grows (drill model, factory level, car)
        std::vector<engine::Ref<engine::SceneObject>> levels;
        engine::Ref<engine::SceneObject> shown;
        engine::Ref<engine::SceneObject> effect;
        engine::TweenHandle scaleTW;
        std::vector<engine::Ref<engine::Animator>> anims;
        engine::Ref<DustProxy> dust;
    };
    Part& part(FactoryUpgradeType type) { return parts_[static_cast<size_t>(type)]; }
    void ShowPart(Part& p, bool show, bool isInit);
    // A part's new level model: the animators (or the car's load) its part drives from now on.
    void SetNewLevel(FactoryUpgradeType type);
    void RefreshAnimSpeed(FactoryUpgradeType type);
    void PlaceItems(std::vector<engine::Ref<engine::SceneObject>>& pool, engine::SceneObject* parent,
                    const engine::PathCreator* path, const std::vector<float>& at);
    void PlaceMineral(FarmMinerItemView* m);

    FarmFactoryInfo* site_ = nullptr;
    engine::Ref<engine::SceneObject> ItemGO;
    engine::Ref<engine::SceneObject> minerModel_;
    engine::Ref<engine::SceneObject> mound_;
    engine::Ref<engine::SceneObject> drill_;
    engine::Ref<engine::SceneObject> factory_;
    engine::Ref<engine::SceneObject> factoryBody_;
    engine::Ref<engine::SceneObject> factoryBelt_;
    engine::Ref<engine::SceneObject> carRoot_;
    engine::Ref<engine::SceneObject> lock_;
    engine::Ref<engine::SceneObject> UIGO;
    engine::Ref<engine::SceneObject> mineRoot_;
    engine::Ref<engine::ui::Button> btnUpgrade;
    engine::Ref<engine::ui::Button> btnUnlock;
    engine::Ref<engine::PathCreator> drillPath_;
    engine::Ref<engine::PathCreator> factoryPath_;
    engine::Ref<engine::PathCreator> enterPath_;
    engine::Ref<engine::PathCreator> backPath_;
    engine::Ref<engine::PathCreator> minePath_;
    std::array<Part, 3> parts_;
    std::vector<engine::Ref<engine::SceneObject>> products_;
    std::vector<engine::Ref<engine::SceneObject>> batches_;
    std::vector<float> scratch_;
    int carDepartures_ = 0;
};

}  // namespace game
