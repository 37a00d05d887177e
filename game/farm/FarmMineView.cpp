/*
 * Shows one farm site from the state in its FarmFactoryInfo and the progress values in its
 * FarmChain; nothing is produced or timed here. The constructor finds objects, paths and buttons
 * by name. SetData then picks the level models and shows or hides the parts, and the Refresh
 * methods repeat this work when a level or the state changes. Update reads the chain and turns its
 * progress values into places along the paths. The drill, factory and car share the parts_ array,
 * indexed by FactoryUpgradeType.
 */
#include "game/farm/FarmMineView.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/path/PathCreator.h"
#include "engine/ui/Button.h"
#include "game/core/ObjectPool.h"
#include "game/core/SettingsMgr.h"
#include "game/core/Util.h"
#include "game/farm/DustProxy.h"
#include "game/farm/FarmChain.h"
#include "game/farm/FarmChainMgr.h"
#include "game/farm/FarmFactoryInfo.h"
#include "game/farm/FarmMinerItemView.h"
#include "game/farm/FarmUpgradeInfo.h"
#include "game/farm/FarmWindowOpen.h"

namespace game {

namespace {

// Seconds a part or a new level model takes to grow from nothing to full size.
constexpr float kAppearTime = 0.3f;
// The level models' animations play at this share of their part's speed.
constexpr float kAnimSpeedMul = 0.75f;

// A missing root, a missing object and an object without a path all give null, so callers need
// only one test.
engine::PathCreator* pathAt(engine::SceneObject* root, const char* path) {
    auto* o = root ? root->find(path) : nullptr;
    return o ? o->get<engine::PathCreator>() : nullptr;
}

// Collects the direct children in scene order. A model's index in the list is the level it shows
// at, so the order of the children matters. The effect is left out because it would shift the
// indexes: with children A, levelEffect, B, the list is A, B and B shows at level 1.
void levelsOf(engine::SceneObject* levelRoot, std::vector<engine::Ref<engine::SceneObject>>& out) {
    if (!levelRoot) return;
    for (size_t i = 0; i < levelRoot->childCount(); ++i) {
        auto* c = levelRoot->child(i);
        // The car's effect sits among its level models.
        if (c->name().find("levelEffect") == std::string::npos) out.emplace_back(c);
    }
}

// Switches only on a change, so a refresh can be repeated freely. An empty reference is ignored.
void setActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (auto* p = o.get(); p && p->selfActive() != on) p->setActive(on);
}

}  // namespace

// A null itemGO leaves the references empty, and the later methods test them before use. The site
// is a plain pointer and is not owned.
FarmMineView::FarmMineView(engine::SceneObject* itemGO, FarmFactoryInfo* site, engine::SceneObject* minerModel)
    : site_(site), ItemGO(itemGO), minerModel_(minerModel) {
    if (!itemGO) return;
    mound_ = itemGO->find("mound");
    drill_ = itemGO->find("Drill");
    factory_ = itemGO->find("factory");
    factoryBody_ = itemGO->find("factory/Root");
    factoryBelt_ = itemGO->find("factory/conveyor");
    carRoot_ = itemGO->find("Car/Root");
    lock_ = itemGO->find("Lock");
    UIGO = itemGO->find("factory/UI");
    mineRoot_ = itemGO->find("MineRoot");
    btnUpgrade = Util::GetChildControl<engine::ui::Button>(itemGO, "factory/UI/btnUpgrade");
    btnUnlock = Util::GetChildControl<engine::ui::Button>(itemGO, "factory/UI/btnUnlock");
    drillPath_ = pathAt(itemGO, "Drill/Path");
    factoryPath_ = pathAt(itemGO, "factory/Path");
    enterPath_ = pathAt(itemGO, "Car/PathEnter");
    backPath_ = pathAt(itemGO, "Car/PathBack");
    minePath_ = pathAt(itemGO, "MinePath");

    // Each root lies above its level models. ShowPart scales the root and RefreshLevel scales a
    // model, so the two growths multiply instead of overwriting each other.
    part(FactoryUpgradeType::Drill).root = itemGO->find("Drill/Model");
    part(FactoryUpgradeType::Factory).root = itemGO->find("factory/Level");
    part(FactoryUpgradeType::Car).root = carRoot_;
    levelsOf(itemGO->find("Drill/Model/Level"), part(FactoryUpgradeType::Drill).levels);
    levelsOf(itemGO->find("factory/Level"), part(FactoryUpgradeType::Factory).levels);
    levelsOf(carRoot_.get(), part(FactoryUpgradeType::Car).levels);
    part(FactoryUpgradeType::Drill).effect = itemGO->find("Drill/levelEffect");
    part(FactoryUpgradeType::Factory).effect = itemGO->find("factory/levelEffect");
    part(FactoryUpgradeType::Car).effect = itemGO->find("Car/Root/levelEffect");

    // The listeners capture this, so the view has to stay at its address for as long as they can
    // be called.
    if (auto* b = btnUpgrade.get()) b->addListener(this, 0, [this] { OnBtnUpgradeClick(); });
    if (auto* b = btnUnlock.get()) b->addListener(this, 1, [this] { OnBtnUnlockClick(); });
}

engine::SceneObject* FarmMineView::levelModel(FactoryUpgradeType type) const {
    return parts_[static_cast<size_t>(type)].shown.get();
}

// The levels go first, so each part already has its model chosen when RefreshState makes it
// visible.
void FarmMineView::SetData() {
    RefreshLevel(true);
    RefreshState(true);
    RefreshUI();
}

// The models are only hidden and stay in products_, so PlaceItems can use them again. The batches
// are left as they are.
void FarmMineView::ClearData() {
    for (auto& p : products_) setActive(p, false);
}

void FarmMineView::ShowPart(Part& p, bool show, bool isInit) {
    auto* root = p.root.get();
    if (!root) return;
    // A growth still running would go on writing the scale after the part is hidden or set to full
    // size.
    p.scaleTW.kill();
    if (!show) {
        setActive(p.root, false);
        return;
    }
    // Has to be read before the part is switched on, as afterwards nothing tells a new appearance
    // from a repeated refresh.
    const bool appearing = !root->selfActive();
    setActive(p.root, true);
    // A part that was already visible is set to full size too, because the kill above may have
    // stopped its growth halfway.
    if (isInit || !appearing) {
        root->transform().setLocalScale(glm::vec3(1.0f));
        return;
    }
    root->transform().setLocalScale(glm::vec3(0.0f));
    p.scaleTW = engine::tween::scaleTo(root, 1.0f, kAppearTime);
}

// Only Unlcok counts as open. A site in CanUnlock still shows its lock and hides its parts; the
// unlock button is what sets it apart.
void FarmMineView::RefreshState(bool isInit) {
    if (!site_) return;
    const FarmFactoryState state = site_->State();
    const bool open = state == FarmFactoryState::Unlcok;
    ShowPart(part(FactoryUpgradeType::Drill), open, isInit);
    ShowPart(part(FactoryUpgradeType::Car), open, isInit);
    ShowPart(part(FactoryUpgradeType::Factory), open, isInit);
    // These objects are not under a part's root, so they switch at once without growing.
    setActive(factoryBody_, open);
    setActive(factoryBelt_, open);
    setActive(mound_, open);
    setActive(lock_, !open);
    if (auto* b = btnUpgrade.get()) setActive(engine::Ref<engine::SceneObject>(b->object()), open);
    if (auto* b = btnUnlock.get())
        setActive(engine::Ref<engine::SceneObject>(b->object()), state == FarmFactoryState::CanUnlock);
    RefreshUI();
}

void FarmMineView::RefreshLevel(bool isInit) {
    if (!site_) return;
    // The loop number serves as both the enum value and the index into parts_, so the three
    // upgrade types must keep the values 0 to 2.
    for (int t = 0; t < 3; ++t) {
        Part& p = parts_[static_cast<size_t>(t)];
        const int level = site_->GetUpgradeLevel(static_cast<FactoryUpgradeType>(t));
        for (size_t i = 0; i < p.levels.size(); ++i) {
            // With three models and level 1, models 0 and 2 are hidden and model 1 is shown.
            const bool on = static_cast<int>(i) == level;
            setActive(p.levels[i], on);
            // A model that is already the shown one is not bound or grown again, so this method
            // can be called without a level change.
            if (!on || p.levels[i].get() == p.shown.get()) continue;
            // Taken before shown is overwritten. The first model a part ever gets appears at full
            // size, even when isInit is false.
            const bool first = !p.shown;
            p.shown = p.levels[i];
            // Needs shown to be set already, since it looks for animators and dust in that model.
            SetNewLevel(static_cast<FactoryUpgradeType>(t));
            if (isInit || first) continue;
            // A new level grows in.
            auto* model = p.levels[i].get();
            model->transform().setLocalScale(glm::vec3(0.0f));
            engine::tween::scaleTo(model, 1.0f, kAppearTime);
        }
    }
    // Runs after the loop so that newly collected animators get their speed, and on every call
    // because a track's speed may change while its model stays. The car is left out: SetNewLevel
    // gathers no animators for it.
    RefreshAnimSpeed(FactoryUpgradeType::Drill);
    RefreshAnimSpeed(FactoryUpgradeType::Factory);
}

void FarmMineView::SetNewLevel(FactoryUpgradeType type) {
    Part& p = part(type);
    auto* model = p.shown.get();
    // The old model's animators and dust are dropped first, so a model without its own leaves the
    // part with none.
    p.anims.clear();
    p.dust = nullptr;
    if (!model) return;
    if (type == FactoryUpgradeType::Drill) {
        auto* root = model->find("Conveyor/Root");
        if (auto* a = root ? root->get<engine::Animator>() : nullptr) p.anims.emplace_back(a);
        return;
    }
    if (type == FactoryUpgradeType::Factory) {
        std::vector<engine::Animator*> found;
        model->getAllBelow<engine::Animator>(found, true);
        for (auto* a : found) p.anims.emplace_back(a);
        return;
    }
    auto* dust = model->get<DustProxy>();
    p.dust = dust;
    auto* chain = FarmChainMgr::Instance().GetChain(site_);
    if (!dust || !chain) return;
    // The new load takes over the chain's current state at once. Idle is fired only while the car
    // is driving; the loading and unloading poses are set by Update.
    dust->SetLoaded(chain->CarLoaded());
    const FarmCarState state = chain->CarState();
    if (state == FarmCarState::MoveEnter || state == FarmCarState::MoveBack) dust->Fire("Idle");
}

void FarmMineView::RefreshAnimSpeed(FactoryUpgradeType type) {
    // A model without the animators its part expects keeps whatever speed its animations have.
    auto* track = site_ ? site_->GetUpgradeInfo(type) : nullptr;
    if (!track) return;
    // A track speed of 2 gives an animation speed of 1.5.
    const float speed = track->Speed() * kAnimSpeedMul;
    for (auto& a : part(type).anims)
        if (auto* anim = a.get()) anim->speed = speed;
}

std::vector<engine::Animator*> FarmMineView::PartAnimators(FactoryUpgradeType type) const {
    std::vector<engine::Animator*> out;
    for (auto& a : parts_[static_cast<size_t>(type)].anims)
        if (auto* anim = a.get()) out.push_back(anim);
    return out;
}

DustProxy* FarmMineView::CarDust() const { return parts_[static_cast<size_t>(FactoryUpgradeType::Car)].dust.get(); }

void FarmMineView::RefreshUI() {
    if (!site_ || !UIGO) return;
    const FarmFactoryState state = site_->State();
    // A locked site shows its panel only for the unlock button.
    const bool show =
        state == FarmFactoryState::CanUnlock || (state == FarmFactoryState::Unlcok && !site_->IsAllComplete());
    // Both buttons are looked up under this panel, so hiding it hides them whatever RefreshState
    // chose for each.
    setActive(UIGO, show);
}

void FarmMineView::ShowUpgradeEffect(FactoryUpgradeType type) {
    auto* fx = part(type).effect.get();
    if (auto* ps = fx ? fx->get<engine::ParticleSystem>() : nullptr) ps->play();
}

void FarmMineView::OnBtnUpgradeClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (site_) OpenFarmFactoryWindow(*site_);
}

void FarmMineView::OnBtnUnlockClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    if (site_) OpenFarmAnimalsWindow(nullptr, *site_);
}

// Matches a pool of models to a list of path fractions. The pool grows to the largest count needed
// and does not shrink: with five models and three fractions, models 0 to 2 are placed and 3 and 4
// are hidden. A model is not tied to one product; when an item leaves the list, the models simply
// take the fractions at their new indexes.
void FarmMineView::PlaceItems(std::vector<engine::Ref<engine::SceneObject>>& pool, engine::SceneObject* parent,
                              const engine::PathCreator* path, const std::vector<float>& at) {
    while (pool.size() < at.size() && parent) {
        auto* o = ObjectPool::Instance().Get("Farm", "MinePile", &parent->transform(), true);
        // Without this exit the loop would not end when the object pool has nothing to give.
        if (!o) break;
        pool.emplace_back(o);
    }
    for (size_t i = 0; i < pool.size(); ++i) {
        auto* o = pool[i].get();
        if (!o) continue;
        const bool on = i < at.size();
        if (o->selfActive() != on) o->setActive(on);
        if (on && path) o->transform().setPosition(path->pointAtFraction(at[i]));
    }
}

void FarmMineView::PlaceMineral(FarmMinerItemView* m) {
    // The model is made the first time the mineral is placed and then stays with it through later
    // rides. If a needed object is missing, the mineral goes without a model and the next call
    // tries again.
    if (!m->ItemGO) {
        auto* model = minerModel_.get();
        auto* root = mineRoot_.get();
        if (!model || !root || !root->scene()) return;
        auto* copy = engine::cloneObject(*root->scene(), *model, root);
        if (!copy) return;
        m->ItemGO = copy;
        // Remembered because a truck takes the model under itself; this is the parent it returns
        // to for the next ride.
        m->parentTR = root;
        copy->setActive(false);
    }
    auto* go = m->ItemGO.get();
    // Once dropped, the body is moved by physics, so the path must no longer set the model's
    // place.
    if (m->IsDropping()) return;
    if (!go->selfActive()) {
        // Riding again: back under the site from wherever it last lay, colliders off until it drops.
        if (auto* root = m->parentTR.get(); root && go->parent() != root) go->setParent(root, false);
        go->setActive(true);
    }
    if (minePath_) go->transform().setPosition(minePath_->pointAtFraction(m->Progress()));
}

// The mound, the minerals and the departure count are followed even while the farm is hidden.
// Products, batches and the car are placed only while it is shown; their places are worked out
// afresh from the chain each time, so nothing has to be caught up.
void FarmMineView::Update(FarmChain* chain, bool isActive) {
    if (!chain || !site_ || site_->State() != FarmFactoryState::Unlcok) return;
    if (auto* m = mound_.get()) {
        auto p = m->transform().localPosition();
        p.y = FarmChain::MoundHeight(site_->ProductCount);
        m->transform().setLocalPosition(p);
    }
    for (auto* m : chain->Minerals()) PlaceMineral(m);
    auto* dust = part(FactoryUpgradeType::Car).dust.get();
    // The car left the factory empty: its load goes back to idle.
    if (chain->CarDepartures() != carDepartures_) {
        carDepartures_ = chain->CarDepartures();
        if (dust) dust->Fire("Idle");
    }
    if (!isActive) return;
    // One buffer serves both lists to save allocations, so it must be cleared and used up before
    // the next list is filled in.
    scratch_.clear();
    for (const auto& item : chain->Products()) scratch_.push_back(item.progress);
    PlaceItems(products_, drill_.get(), drillPath_.get(), scratch_);
    scratch_.clear();
    for (const auto& item : chain->Batches()) scratch_.push_back(item.progress);
    PlaceItems(batches_, factory_.get(), factoryPath_.get(), scratch_);
    if (auto* car = carRoot_.get()) {
        const FarmCarState state = chain->CarState();
        // Halfway through kPathTime t is 0.5. The clamp holds the car at the path's end if the
        // chain's time runs past it.
        const float t = std::clamp(chain->CarTime() / FarmChain::kPathTime, 0.0f, 1.0f);
        const engine::PathCreator* path = nullptr;
        // A waiting car stands at the end of the path it arrived on: enterPath_ for WaitProduct,
        // backPath_ for waitTransport. In a state not listed here path stays null and the car
        // keeps its place.
        float at = 1.0f;
        if (state == FarmCarState::MoveBack) path = backPath_.get(), at = t;
        if (state == FarmCarState::MoveEnter) path = enterPath_.get(), at = t;
        if (state == FarmCarState::WaitProduct) path = enterPath_.get();
        if (state == FarmCarState::waitTransport) path = backPath_.get();
        if (path) {
            car->transform().setPosition(path->pointAtFraction(at));
            car->transform().setRotation(path->rotationAtFraction(at));
        }
        if (dust) {
            dust->SetLoaded(chain->CarLoaded());
            // The load goes on over the loading time and tips off over the unloading time.
            if (chain->CarLoadPose() == FarmChain::LoadPose::Show) dust->Scrub("show", chain->CarLoadAt());
            if (chain->CarLoadPose() == FarmChain::LoadPose::Up) dust->Scrub("Up", chain->CarLoadAt());
        }
    }
}

// Models kept in the pool but hidden are not counted.
int FarmMineView::ShownProducts() const {
    return static_cast<int>(
        std::count_if(products_.begin(), products_.end(), [](const auto& r) { return r.get() && r->selfActive(); }));
}

int FarmMineView::ShownBatches() const {
    return static_cast<int>(
        std::count_if(batches_.begin(), batches_.end(), [](const auto& r) { return r.get() && r->selfActive(); }));
}

}  // namespace game
