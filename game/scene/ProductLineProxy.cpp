/*
 * Runs one product line, from shelves through carriers to the pile and its collector. SetData
 * builds the chain of shelves, joins the message bus and brings in a collector; ClearData undoes
 * this but keeps the views for reuse. AddShalfProduct puts products on shelves, bus messages hand
 * them on to carriers and the pile, and Update steps shelves, carriers and drops in that order.
 * The unique_ptr lists own the views, while the raw-pointer lists only record which are in use,
 * waiting or piled up, so a released drop has to be taken out of each of them.
 */
#include "game/scene/ProductLineProxy.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/path/BezierPath.h"
#include "engine/path/PathCreator.h"
#include "game/core/GameContext.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"
#include "game/raid/EnemyMgr.h"
#include "game/scene/CollectView.h"
#include "game/scene/DropProductView.h"
#include "game/scene/LineProduct.h"
#include "game/scene/ShalfItemView.h"

namespace game {

namespace {

template <class T>
void eraseValue(std::vector<T*>& list, const T* v) {
    // Removes each occurrence and keeps the order of the rest; a value that is not in the list
    // changes nothing.
    list.erase(std::remove(list.begin(), list.end(), v), list.end());
}

template <class T>
bool contains(const std::vector<T*>& list, const T* v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Of the drops on a full shelf, this share of new ones (a d100 roll at or below it) only flies in and vanishes.
constexpr int kHideRoll = 50;

}  // namespace

// Missing parts are logged rather than thrown, and the object still gets constructed. The methods
// that need the template, path or collector therefore check for null again when they use them.
ProductLineProxy::ProductLineProxy(engine::SceneObject* itemGO, engine::SceneObject* collectorTemplate)
    : itemGO_(itemGO), collectorTemplate_(collectorTemplate) {
    if (!itemGO) {
        engine::logError("error ProductLineProxy: no line object");
        return;
    }
    if (auto* pathGO = itemGO->find("Path")) linePath_ = pathGO->get<engine::PathCreator>();
    shalfsGO_ = itemGO->find("shelfs");
    shalfGO_ = itemGO->find("shelfs/shalf");
    if (!linePath_) engine::logError("error ProductLineProxy: no PathCreator on Path");
    if (!shalfsGO_ || !shalfGO_) engine::logError("error ProductLineProxy: no shelfs/shalf template");
    // The template only serves as the original of the shelves.
    if (auto* tpl = shalfGO_.get()) tpl->setActive(false);
    if (!collectorTemplate) engine::logError("error ProductLineProxy: no collector template");
}

// Only the bus entries are undone here, not the whole of ClearData. The context check covers a
// shutdown in which the game context has gone before the line.
ProductLineProxy::~ProductLineProxy() {
    // Leave no dead entry behind on the bus: a later line at the same address would be taken for it.
    if (running_ && GameContext::currentOrNull()) RegisterListeners(false);
}

engine::Transform* ProductLineProxy::Trans() const {
    auto* go = itemGO_.get();
    return go ? &go->transform() : nullptr;
}

engine::Transform* ProductLineProxy::shalfsTR() const {
    auto* go = shalfsGO_.get();
    return go ? &go->transform() : nullptr;
}

void ProductLineProxy::RegisterListeners(bool on) {
    struct Entry {
        SendType type;
        BroadcastCallBack cb;
    };
    // One table serves both directions, so what is registered and what is taken off cannot drift
    // apart. A new message needs an entry here and nothing else in this method.
    const Entry entries[] = {
        {SendType::CreateLineProduct, Listener<&ProductLineProxy::OnCreateLineProduct>(this)},
        {SendType::AddDropCount, Listener<&ProductLineProxy::OnAddDropCount>(this)},
        {SendType::RemoveDropCount, Listener<&ProductLineProxy::OnRemoveDropCount>(this)},
        {SendType::FactoryCoinCollect, Listener<&ProductLineProxy::OnFactoryCoinCollect>(this)},
        {SendType::ClearAntiqueView, Listener<&ProductLineProxy::OnClearAntiqueView>(this)},
        {SendType::HideAntique, Listener<&ProductLineProxy::OnHideAntique>(this)},
        {SendType::ShowAntique, Listener<&ProductLineProxy::OnShowAntique>(this)},
    };
    for (const auto& e : entries) {
        if (on)
            Send::RegisterMsg(e.type, e.cb);
        else
            Send::UnregisterMsg(e.type, e.cb);
    }
}

// ---- start and stop ----

void ProductLineProxy::SetData() {
    // A second start without a stop would lay a second chain over the first.
    if (running_) ClearData();
    // Each shelf is given the one made before it, and the first gets null. If a shelf cannot be
    // made, the chain stays shorter and the start carries on.
    ShalfItemView* last = nullptr;
    for (int i = 0; i < ShalfCount; ++i) {
        ShalfItemView* shelf = CreateShalf();
        if (!shelf) break;
        shelf->SetData(i, this, last);
        last = shelf;
    }
    RegisterListeners(true);
    running_ = true;
    if (auto* go = itemGO_.get()) go->setActive(true);
    if (curCollectView) curCollectView->ClearData();
    curCollectView = CreateCollectView(true);
}

void ProductLineProxy::ClearData() {
    // The listeners go first, so messages sent while the views below are being released no longer
    // reach this line.
    RegisterListeners(false);
    running_ = false;
    // Walks a copy because RemoveShalf edits the list in use, and a shelf may call it while it is
    // being cleared.
    const std::vector<ShalfItemView*> shelves = useShalfItemViewList;
    for (auto* s : shelves) s->ClearData();
    useShalfItemViewList.clear();
    if (curCollectView) curCollectView->ClearData();
    curCollectView = nullptr;
    for (auto& c : productList) c->ClearData();
    // The size is read again on each pass, so the loop stays valid even if the list grows during a
    // release.
    for (size_t i = 0; i < dropProductList.size(); ++i) dropProductList[i]->ClearData();
    waitSuckDic.clear();
    for (auto& c : collectViewList) c->ClearData();
    antiqueDropView.clear();
    if (auto* go = itemGO_.get()) go->setActive(false);
}

// ---- stepping ----

void ProductLineProxy::Update() { Update(engine::Engine::current().clock().delta()); }

void ProductLineProxy::Update(float dt) {
    // During a raid attack the whole line waits where it is.
    if (EnemyMgr::Instance().fightState == EnemyFightState::Attack) return;
    // Numbers this step. A shelf whose setSerial equals the number is passed over below even when
    // it is InUse, which State alone could not tell.
    ++stepSerial_;
    // The speed factor applies to the shelves only; carriers and drops are stepped with the plain
    // dt.
    const float step = speed * dt;
    // A shelf's step may add a shelf (it moves from the next step on) or release one (it is skipped).
    const std::vector<ShalfItemView*> shelves = useShalfItemViewList;
    for (auto* s : shelves)
        if (s->State == ItemState::InUse && s->setSerial != stepSerial_) s->Update(step);
    // The path is built once per step for all carriers.
    const bool riding =
        std::any_of(productList.begin(), productList.end(), [](const auto& c) { return c->State == ItemState::InUse; });
    if (riding) {
        std::shared_ptr<const engine::BezierPath> world;
        if (auto* path = linePath_.get()) world = path->worldPath();
        const engine::BezierPath* worldPath = world.get();
        // The count is fixed before the loop, so a carrier appended during it waits for the next
        // step. The second bound in the loop guards against a list that got shorter.
        const size_t carriers = productList.size();
        for (size_t i = 0; i < carriers && i < productList.size(); ++i) productList[i]->Update(dt, worldPath);
    }
    const size_t drops = dropProductList.size();
    for (size_t i = 0; i < drops && i < dropProductList.size(); ++i) dropProductList[i]->Update(dt);
}

// ---- shelves ----

ShalfItemView* ProductLineProxy::CreateShalf() {
    // The shelf that has waited longest is reused first, and the template is cloned only when none
    // is waiting. The shelf enters the list in use before the caller has set it up.
    ShalfItemView* shelf = nullptr;
    if (!waitShalfItemViewList.empty()) {
        shelf = waitShalfItemViewList.front();
        waitShalfItemViewList.erase(waitShalfItemViewList.begin());
    } else {
        auto* tpl = shalfGO_.get();
        auto* parent = shalfsGO_.get();
        if (!tpl || !parent) return nullptr;
        engine::SceneObject* copy = engine::cloneObject(engine::Engine::current().scene(), *tpl, parent);
        if (!copy) return nullptr;
        allShalfList.push_back(std::make_unique<ShalfItemView>(copy));
        shelf = allShalfList.back().get();
    }
    useShalfItemViewList.push_back(shelf);
    return shelf;
}

void ProductLineProxy::AddShalf() {
    ShalfItemView* shelf = CreateShalf();
    if (!shelf) return;
    ShalfItemView* last = nullptr;
    // CreateShalf has already appended the new shelf, so its predecessor is second from the end:
    // with five in use, the new one has index 4 and this picks index 3. A lone shelf gets null.
    if (useShalfItemViewList.size() >= 2) last = useShalfItemViewList[useShalfItemViewList.size() - 2];
    // Passes -1 where SetData passes a position from 0 to ShalfCount - 1.
    shelf->SetData(-1, this, last);
}

void ProductLineProxy::RemoveShalf(ShalfItemView* shelf) {
    eraseValue(useShalfItemViewList, shelf);
    // The check keeps a shelf released twice from waiting twice, which would hand the same shelf
    // out for two places in the chain.
    if (shelf && !contains(waitShalfItemViewList, shelf)) waitShalfItemViewList.push_back(shelf);
}

ShalfItemView* ProductLineProxy::GetNearShalf(float y) const {
    ShalfItemView* best = nullptr;
    // Finds the closest rising shelf at or below y and less than NearRange away. For y = 5.0,
    // roots at 5.3, 4.2 and 3.9 give -0.3, 0.8 and 1.1: the first is above and skipped, and 4.2
    // wins if NearRange exceeds 0.8. On a tie the earlier shelf stays.
    float bestDiff = std::numeric_limits<float>::max();
    for (auto* s : useShalfItemViewList) {
        if (s->State != ItemState::InUse || s->MoveState != ProductLineMoveState::MoveUp) continue;
        engine::Transform* root = s->RootTR();
        if (!root) continue;
        const float diff = y - root->position().y;
        if (diff < 0.0f || diff >= NearRange) continue;
        if (diff < bestDiff) {
            bestDiff = diff;
            best = s;
        }
    }
    return best;
}

// ---- products ----

void ProductLineProxy::AddShalfProduct(const std::string& name, glm::vec3 worldPos, bool isAntique) {
    // The shelf is looked up before the drop is created, so a product with no shelf in reach takes
    // neither a model nor a view.
    ShalfItemView* shelf = GetNearShalf(worldPos.y);
    if (!shelf) return;
    DropProductView* drop = CreateDropProduct(name, worldPos, isAntique);
    if (!drop) return;
    // Antiques go onto the shelf even when it is full, and are listed so that the antique messages
    // can find them.
    if (isAntique) {
        if (!contains(antiqueDropView, drop)) antiqueDropView.push_back(drop);
        shelf->AddProduct(drop, name);
    } else if (shelf->GetChildCount() >= static_cast<int>(ShalfItemView::FullCount)) {
        // On a full shelf a name already in KeyDic is hidden without a roll. For a new name a roll
        // of 50 still hides it, and 51 sends it to AddRamdomProduct.
        if (shelf->KeyDic.count(name) > 0 || ToolMgr::Instance().Range(0, 100) <= kHideRoll)
            shelf->AddHideProduct(drop);
        else
            shelf->AddRamdomProduct(drop, name);
    } else {
        shelf->AddProduct(drop, name);
    }
}

DropProductView* ProductLineProxy::CreateDropProduct(const std::string& name, const glm::vec3& worldPos,
                                                     bool isAntique) {
    auto& pool = ObjectPool::Instance();
    // Model and view are recycled separately: the model comes from the object pool by name, the
    // view from this line's own free list, whatever product it showed before.
    engine::SceneObject* model = pool.Get("Product", name, pool.ProductRoot(), false);
    DropProductView* drop = nullptr;
    if (!waitUseProductList.empty()) {
        drop = waitUseProductList.front();
        waitUseProductList.erase(waitUseProductList.begin());
    } else {
        dropProductList.push_back(std::make_unique<DropProductView>(this));
        drop = dropProductList.back().get();
    }
    drop->SetData(model, worldPos, name, isAntique);
    // A model that failed to bind has released the view again.
    return drop->State == ItemState::InUse ? drop : nullptr;
}

void ProductLineProxy::AddFreeDrop(DropProductView* drop) {
    // A view listed twice would be given to two products at once, hence the check.
    if (drop && !contains(waitUseProductList, drop)) waitUseProductList.push_back(drop);
}

void ProductLineProxy::RemoveAntiqueDrop(DropProductView* drop) { eraseValue(antiqueDropView, drop); }

void ProductLineProxy::ForgetDrop(DropProductView* drop) {
    // Clears the drop out of every holder, waiting shelves and idle carriers included, since a
    // pointer left behind would later act on the view after its reuse for another product. Putting
    // it on the free list is a separate call, AddFreeDrop.
    for (auto& s : allShalfList) s->Forget(drop);
    for (auto& c : productList) c->Forget(drop);
    for (auto& c : collectViewList) c->Forget(drop);
    RemoveDropCount(drop);
    RemoveAntiqueDrop(drop);
}

// ---- carriers ----

void ProductLineProxy::OnCreateLineProduct(const Args& args) {
    std::vector<DropProductView*>* list = nullptr;
    if (!ArgAt(args, 0, list) || !list) return;
    // Every running line hears every hand-off (two run while the factories slide past each other): each
    // takes only its own drops.
    std::vector<DropProductView*> own;
    for (auto* d : *list)
        if (d && d->Line() == this) own.push_back(d);
    if (!own.empty()) CreateLineProduct(own);
}

LineProduct* ProductLineProxy::CreateLineProduct(const std::vector<DropProductView*>& list) {
    // The shelf empties its list right after sending it.
    const std::vector<DropProductView*> load = list;
    LineProduct* carrier = nullptr;
    // Takes the first idle carrier. A new one is made only when none has State None, and it joins
    // the list for later loads.
    for (auto& c : productList)
        if (c->State == ItemState::None) {
            carrier = c.get();
            break;
        }
    if (!carrier) {
        engine::Transform* poolRoot = ObjectPool::Instance().PoolTrans();
        engine::SceneObject* go =
            engine::Engine::current().scene().createObject("Line", poolRoot ? poolRoot->object() : nullptr);
        productList.push_back(std::make_unique<LineProduct>(go, linePath_.get()));
        carrier = productList.back().get();
    }
    carrier->SetData(load);
    return carrier;
}

// ---- the pile ----

bool ProductLineProxy::InPile(const DropProductView* drop) const {
    return std::any_of(waitSuckDic.begin(), waitSuckDic.end(), [drop](const auto& e) { return e.first == drop; });
}

void ProductLineProxy::OnAddDropCount(const Args& args) {
    DropProductView* drop = nullptr;
    // The message reaches each running line, so drops of another line are ignored.
    if (ArgAt(args, 0, drop) && drop && drop->Line() == this) AddDropCount(drop);
}

void ProductLineProxy::OnRemoveDropCount(const Args& args) {
    DropProductView* drop = nullptr;
    if (ArgAt(args, 0, drop) && drop && drop->Line() == this) RemoveDropCount(drop);
}

void ProductLineProxy::AddDropCount(DropProductView* drop) {
    if (!drop) return;
    // Adding a drop again refreshes its model without counting it twice.
    auto it = std::find_if(waitSuckDic.begin(), waitSuckDic.end(), [drop](const auto& e) { return e.first == drop; });
    if (it != waitSuckDic.end())
        it->second = drop->ItemGO();
    else
        waitSuckDic.emplace_back(drop, drop->ItemGO());
    // The drop that brings the pile to suckCount is itself hidden, as are later ones: with a limit
    // of 10, nine stay visible. Hidden drops remain in the pile and are still collected.
    if (waitSuckDic.size() >= suckCount) drop->SetHide();
}

void ProductLineProxy::RemoveDropCount(DropProductView* drop) {
    waitSuckDic.erase(
        std::remove_if(waitSuckDic.begin(), waitSuckDic.end(), [drop](const auto& e) { return e.first == drop; }),
        waitSuckDic.end());
}

// ---- collectors ----

void ProductLineProxy::OnFactoryCoinCollect(const Args&) { FactoryCoinCollect(); }

void ProductLineProxy::FactoryCoinCollect() {
    // A collect request is dropped, not queued, when the pile is empty or no collector is parked
    // and collecting.
    if (waitSuckDic.empty() || !curCollectView) return;
    if (curCollectView->CollectViewState != CollectViewState::Collect) return;
    // If there is nothing to carry, the collector stays and remains the current one.
    if (!MoveMiner(curCollectView)) return;
    // The departing collector is let go before its replacement is made, so if that fails there is
    // no current collector and later requests end at the first check.
    curCollectView = nullptr;
    CreateCollectMiner(false);
}

bool ProductLineProxy::MoveMiner(CollectView* view) {
    if (!view) return false;
    // Clearing a drop takes it off the pile, so walk a copy.
    const auto pile = waitSuckDic;
    std::vector<DropProductView*> carried;
    for (const auto& [drop, model] : pile) {
        // Unfinished drops stay in the pile for a later collector. Of five drops with one
        // unfinished and one for which IsDropGround holds, three are carried, one is cleared and
        // one remains.
        if (!drop->IsDropComplete()) continue;
        RemoveDropCount(drop);
        if (drop->IsDropGround())
            drop->ClearData();
        else
            carried.push_back(drop);
    }
    // Drops cleared above stay cleared even when this reports that nothing was carried.
    if (carried.empty()) return false;
    view->HideMiner(carried);
    return true;
}

CollectView* ProductLineProxy::CreateCollectView(bool isInit) {
    CollectView* view = nullptr;
    // Reuses the first collector with State None; otherwise the template is cloned next to itself,
    // under the same parent.
    for (auto& c : collectViewList)
        if (c->State == ItemState::None) {
            view = c.get();
            break;
        }
    if (!view) {
        auto* tpl = collectorTemplate_.get();
        if (!tpl) {
            engine::logError("error ProductLineProxy.CreateCollectView: no collector template");
            return nullptr;
        }
        engine::SceneObject* copy = engine::cloneObject(engine::Engine::current().scene(), *tpl, tpl->parent());
        if (!copy) return nullptr;
        collectViewList.push_back(std::make_unique<CollectView>(copy));
        view = collectViewList.back().get();
    }
    view->SetData(isInit);
    return view;
}

void ProductLineProxy::CreateCollectMiner(bool isInit) {
    curCollectView = CreateCollectView(isInit);
    // ShowMiner is for replacements; the collector made at the line's start does not get the call.
    if (curCollectView && !isInit) curCollectView->ShowMiner();
}

// ---- antiques ----

void ProductLineProxy::OnClearAntiqueView(const Args& args) {
    engine::SceneObject* antique = nullptr;
    if (!ArgAt(args, 0, antique) || !antique) return;
    // The copy keeps the loop valid while ClearData may take the drop off the list through
    // RemoveAntiqueDrop. The search ends at the first match.
    const std::vector<DropProductView*> list = antiqueDropView;
    for (auto* d : list)
        if (d->AntiqueGO() == antique) {
            d->ClearData();
            return;
        }
}

void ProductLineProxy::OnHideAntique(const Args&) {
    // Works on a copy, so a drop that leaves the antique list during the call does not upset the
    // loop.
    const std::vector<DropProductView*> list = antiqueDropView;
    for (auto* d : list) d->HideAntique();
}

void ProductLineProxy::OnShowAntique(const Args&) {
    const std::vector<DropProductView*> list = antiqueDropView;
    for (auto* d : list) d->ShowAntique();
}

}  // namespace game
