/*
 * Keeps one view per factory id and steers game messages to the one on screen. factoryViewDic owns
 * the views, and currentFactoryView is a plain pointer into it. Init shows the current factory and
 * then registers the listeners. From there a message reaches its handler, which reads its
 * arguments by position and calls the current view or one of its floor views. CreateView builds or
 * rebinds a view and returns null when the factory is the one it handled last, which lets the
 * FactoryChange messages sent from here come back through InitFactory without showing anything
 * twice.
 */
#include "game/scene/FactoryViewMgr.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "game/config/RefMap.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/ObjectPool.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/economy/OilInfo.h"
#include "game/factory_windows/NewWorldWindow.h"
#include "game/scene/CameraViewMgr.h"
#include "game/scene/FactoryMCView.h"
#include "game/scene/FactoryView.h"
#include "game/scene/FloorView.h"
#include "game/scene/ProductLineProxy.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {

// Used when GetMapFromID finds no map for the factory; the prefab path then becomes
// "Factory/Factory_1_1".
constexpr const char* kFallbackMap = "Factory_1_1";
// Serves both as the object name asked of the pool's "Factory" group and as the key in portalDic.
constexpr const char* kPortalName = "Transitions";

}  // namespace

FactoryViewMgr::FactoryViewMgr() = default;

// Defined here because the header only forward-declares FactoryView, and destroying the unique_ptr
// values in factoryViewDic needs the complete type.
FactoryViewMgr::~FactoryViewMgr() = default;

// The view is built before the listeners are registered, so on the first run messages sent while
// it is being bound do not come back into this class. A missing fog leaves fogGO as it was, and
// RestartFog then does nothing if it is empty.
void FactoryViewMgr::Init() {
    auto& pool = ObjectPool::Instance();
    earnMat = pool.GetObj<engine::render::Material>("Materials", "White");
    if (engine::SceneObject* fog = pool.Get("Particles", "fog", false)) {
        fog->setActive(false);
        fogGO = fog;
    }
    InitShowProductData();
    InitFactory();
    InitMsg();
}

// Fills ShowProductDataDic from the lists authored on a prefab. Without the prefab the table keeps
// what it had, and running again overwrites the entries with the same keys.
void FactoryViewMgr::InitShowProductData() {
    auto tpl = LocalAssetMgr::Instance().Load_Prefab("Env/ProductPos");
    if (!tpl) return;
    // The table is read from a copy that never joins the game: it is destroyed as soon as it is read.
    auto& scene = engine::Engine::current().scene();
    engine::SceneObject* copy = engine::instantiate(scene, tpl, nullptr);
    if (!copy) return;
    copy->setActive(false);
    if (auto* proxy = copy->get<ShowProductProxy>()) {
        // The four lists run in parallel by index and the key list sets the length. A shorter list
        // leaves the defaults of ShowProductData in place: with three keys and two scales, the
        // third key gets its own position and angle if listed, but the default scale. If a key
        // occurs twice, the later entry wins.
        for (size_t i = 0; i < proxy->productKeyList.size(); ++i) {
            ShowProductData data;
            if (i < proxy->productPosList.size()) data.Pos = proxy->productPosList[i];
            if (i < proxy->productRotateList.size()) data.Angle = proxy->productRotateList[i];
            if (i < proxy->productScaleList.size()) data.Scale = proxy->productScaleList[i];
            ShowProductDataDic[proxy->productKeyList[i]] = data;
        }
    } else {
        engine::logError("error FactoryViewMgr.InitShowProductData: no ShowProductProxy on Env/ProductPos");
    }
    // Reached with or without the proxy component, so the temporary copy is removed on both paths.
    scene.destroy(copy);
}

// Runs at start-up, on each FactoryChange and after a world change. It shows the factory without
// animation and with an empty callback.
void FactoryViewMgr::InitFactory() {
    auto& fm = FactoryMgr::Instance();
    FactoryInfo* factory = fm.GetCurrentFactory();
    if (!factory) return;
    // Null here covers "already shown" as well as a failed load, so currentFactoryView is replaced
    // only when a view really was bound.
    if (FactoryView* view = CreateView(factory, fm.CurFactoryID(), false, false, {})) {
        currentFactoryView = view;
        view->RefreshDrillEffect();
    }
}

// Looks up the kept view or builds one, then binds it with SetData. It does not set
// currentFactoryView: the callers do that after it returns, so `action` runs while the pointer
// still names the previous view.
FactoryView* FactoryViewMgr::CreateView(FactoryInfo* factoryInfo, int factoryID, bool isShowAnim, bool isRight,
                                        std::function<void()> action) {
    if (!factoryInfo) {
        engine::logError("error FactoryViewMgr.CreateView: null factory");
        return nullptr;
    }
    // The test compares the FactoryInfo object, not its id. A different object carrying a known id
    // passes, and the view kept under that id is bound to the new object.
    if (factoryInfo == lastFactoryInfo) return nullptr;
    // Recorded before SetData runs, so a nested request for the same factory during binding stops
    // at the test above.
    lastFactoryInfo = factoryInfo;

    // factoryID chooses the map, and with it the prefab and the view class, while the dictionary
    // is keyed by factoryInfo->FactoryID. A caller has to pass the two for the same factory.
    const RefMap* map = FactoryMgr::Instance().GetMapFromID(factoryID);
    FactoryView* view = nullptr;
    if (auto it = factoryViewDic.find(factoryInfo->FactoryID); it != factoryViewDic.end()) {
        view = it->second.get();
    } else {
        const std::string name = std::string("Factory/") + (map ? map->MapName : std::string(kFallbackMap));
        auto tpl = LocalAssetMgr::Instance().Load_Prefab(name);
        if (!tpl) return nullptr;
        engine::SceneObject* go = engine::instantiate(engine::Engine::current().scene(), tpl, nullptr);
        if (!go) return nullptr;
        std::unique_ptr<FactoryView> made;
        // The class is fixed when the view is first built. Later calls reach the MC variant
        // through the virtual steps of FactoryView, and a factory without a map gets the plain
        // view.
        if (map && map->FactoryType == FactoryType::MC)
            made = std::make_unique<FactoryMCView>(go);
        else
            made = std::make_unique<FactoryView>(go);
        // The raw pointer is taken before the move because `made` is null afterwards. The view
        // itself stays at the same address, so the pointer remains good while the dictionary holds
        // it.
        view = made.get();
        factoryViewDic[factoryInfo->FactoryID] = std::move(made);
    }
    // The view is already in factoryViewDic at this point, so a lookup by factory id during
    // binding finds it.
    view->SetData(factoryInfo, isShowAnim, isRight, std::move(action));
    return view;
}

void FactoryViewMgr::Update() {
    if (currentFactoryView) currentFactoryView->Update();
}

void FactoryViewMgr::FloorEarnCoin(int floorID, double gain) {
    if (!currentFactoryView) return;
    FloorView* floorView = currentFactoryView->GetFloorViewWithID(floorID);
    if (!floorView) return;
    if (!floorView->Root) {
        engine::logError("FloorView Root is null : " + std::to_string(floorID));
        return;
    }
    // Root is shown only while the floor is on screen: a floor scrolled away shows no pop-ups.
    if (floorView->Root->treeActive()) floorView->ShowEarn(gain, false);
}

// The floor is looked up in the view on screen; a product finishing on a floor that has no view
// there is dropped without a log.
void FactoryViewMgr::MoveComplete(int FloorID, const std::string& /*ProductSID*/, ProductInfo* productInfo) {
    if (!currentFactoryView) {
        // Every finished product of the world passes here; headless runs without a scene would flood the
        // error log, so this one is a warning.
        engine::logWarning("current Factory View is null!");
        return;
    }
    if (FloorView* floorView = currentFactoryView->GetFloorViewWithID(FloorID)) floorView->ProductComplete(productInfo);
}

// A pure lookup: it does not build a view, so a factory that has not been shown yet gives null and
// an error in the log.
FactoryView* FactoryViewMgr::GetFactoryViewFromID(int factoryID) {
    if (auto it = factoryViewDic.find(factoryID); it != factoryViewDic.end()) return it->second.get();
    engine::logError("factory ID is null!");
    return nullptr;
}

engine::Transform* FactoryViewMgr::GetDrillTR() {
    return currentFactoryView ? currentFactoryView->GetDrillPos() : nullptr;
}

void FactoryViewMgr::HideSoild() {
    if (currentFactoryView) currentFactoryView->HideSoild();
}

void FactoryViewMgr::RefreshUI() {
    if (currentFactoryView) currentFactoryView->RefreshUI();
}

void FactoryViewMgr::RefreshFloorClick() {
    if (currentFactoryView) currentFactoryView->RefreshFloorClick();
}

// Only leaving space resets the scroll time and speed; entering it just sets the flag.
void FactoryViewMgr::RefreshSkyBox(bool space) {
    isSpace = space;
    if (!space) {
        curTime = 0.0f;
        speed = SKY_SPEED;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Switching factories and the portal

void FactoryViewMgr::RestartFog() {
    if (engine::SceneObject* fog = fogGO.get()) {
        fog->setActive(false);
        fog->setActive(true);
    }
}

// Moves to the next (true) or previous (false) factory, or out of the portal when that is open.
// The same flag is handed to the hiding and the appearing view as the side, so both move to match
// the button.
void FactoryViewMgr::NextFactor(bool isNext) {
    // Further presses are ignored from the moment a switch starts until the new view's callback
    // clears the flag.
    if (inChange) return;
    auto& fm = FactoryMgr::Instance();
    if (fm.InPortal) {
        // In the portal both buttons lead back to the factory.
        CameraViewMgr::Instance().ShowCamera(true);
        // Cleared before FactoryChange is sent, so listeners that read it already see the factory
        // as the active place. The factory view stayed bound during the portal, so coming back
        // needs no new view.
        fm.InPortal = false;
        SetPortal({});
        RestartFog();
        Send::SendMsg(SendType::FactoryChange);
        WindowMgr::Instance().CloseWindow<NewWorldWindow>();
        return;
    }
    FactoryInfo* next = fm.GetNextFactory(isNext);
    // Id 0 counts as no factory. The return comes before the fog restarts and inChange is set, so
    // a press at the end of the row has no effect at all.
    if (!next || next->FactoryID == 0) return;

    RestartFog();
    inChange = true;
    if (currentFactoryView) currentFactoryView->HideFactoryView(false, isNext);
    // The new view runs the callback as it is shown, inside this call.
    FactoryView* view = CreateView(next, next->FactoryID, true, isNext, [this] { inChange = false; });
    if (view) {
        // Must come before SetCurFactoryID. Going from factory 3 to 4, CreateView has recorded 4
        // as the last factory; the FactoryChange sent below leads InitFactory to ask for 4 again,
        // gets null and leaves this pointer alone. Other handlers run by that message already work
        // on the view of 4.
        currentFactoryView = view;
        // Sends FactoryChange; the listener finds this factory already shown.
        fm.SetCurFactoryID(next->FactoryID);
        // The drill colour depends on the current factory, so it is set once the new id is current.
        view->RefreshDrillEffect();
    }
}

// Leaves currentFactoryView and lastFactoryInfo untouched, so the factory stays bound behind the
// portal. InPortal is set first because FactoryChange listeners may read it.
void FactoryViewMgr::ShowPortal() {
    FactoryMgr::Instance().InPortal = true;
    CameraViewMgr::Instance().ShowCamera(false);
    SetPortal(kPortalName);
    Send::SendMsg(SendType::FactoryChange);
    WindowMgr::Instance().OpenWindow<NewWorldWindow>();
}

// Does the same as the portal branch of NextFactor, but without restarting the fog. The early
// return makes a repeated HidePortal send no second FactoryChange.
void FactoryViewMgr::LeavePortal() {
    auto& fm = FactoryMgr::Instance();
    if (!fm.InPortal) return;
    fm.InPortal = false;
    SetPortal({});
    CameraViewMgr::Instance().ShowCamera(true);
    Send::SendMsg(SendType::FactoryChange);
    WindowMgr::Instance().CloseWindow<NewWorldWindow>();
}

// Shows the portal named by nameKey and hides the others. An empty key is not stored, so calling
// this with {} matches no entry and hides all portals.
void FactoryViewMgr::SetPortal(const std::string& nameKey) {
    if (!nameKey.empty() && !portalDic.contains(nameKey)) {
        // A portal is fetched from the pool on first use and then kept. If the pool returns
        // nothing, no entry is made, and the next call with the same key asks again.
        if (engine::SceneObject* portal = ObjectPool::Instance().Get("Factory", nameKey, false))
            portalDic[nameKey] = portal;
    }
    for (auto& [key, portal] : portalDic)
        if (engine::SceneObject* go = portal.get()) go->setActive(key == nameKey);
}

// ---------------------------------------------------------------------------------------------------------------
// Messages

void FactoryViewMgr::Listen(bool on) {
    // One list serves both directions, so a message added below is registered and removed alike.
    // The callbacks are built anew on each call, so removal cannot rely on a stored callback
    // object: Send has to recognise the same method and instance.
    auto f = [on](SendType type, const BroadcastCallBack& cb) {
        if (on)
            Send::RegisterMsg(type, cb);
        else
            Send::UnregisterMsg(type, cb);
    };
    f(SendType::GoldChange, Listener<&FactoryViewMgr::OnGoldChange>(this));
    f(SendType::FactoryChange, Listener<&FactoryViewMgr::OnFactoryChange>(this));
    f(SendType::FloorEarnCoin, Listener<&FactoryViewMgr::OnFloorEarnCoin>(this));
    // Diamonds share the gold handler, since either change just refreshes the view's UI.
    f(SendType::DiamondChange, Listener<&FactoryViewMgr::OnGoldChange>(this));
    f(SendType::FloorUnlock, Listener<&FactoryViewMgr::OnFloorUnlock>(this));
    f(SendType::FloorUpgrade, Listener<&FactoryViewMgr::OnFloorUpgrade>(this));
    f(SendType::CheckUnlockTimeChange, Listener<&FactoryViewMgr::OnCheckUnlockTimeChange>(this));
    f(SendType::FactoryCoinChange, Listener<&FactoryViewMgr::OnFactoryCoinChange>(this));
    f(SendType::ProductInfoChange, Listener<&FactoryViewMgr::OnProductInfoChange>(this));
    f(SendType::SpeedBoostOpen, Listener<&FactoryViewMgr::OnSpeedBoostOpen>(this));
    f(SendType::HidePortal, Listener<&FactoryViewMgr::OnHidePortal>(this));
    f(SendType::WorldChange, Listener<&FactoryViewMgr::OnWorldChange>(this));
    f(SendType::ShowPortal, Listener<&FactoryViewMgr::OnShowPortal>(this));
    f(SendType::NextFactory, Listener<&FactoryViewMgr::OnNextFactory>(this));
    f(SendType::PreFactory, Listener<&FactoryViewMgr::OnPreFactory>(this));
    f(SendType::ShowNewFloor, Listener<&FactoryViewMgr::OnShowNewFloor>(this));
    f(SendType::RefreshFloorView, Listener<&FactoryViewMgr::OnRefreshFloorView>(this));
    f(SendType::UnlockFloorSuccess, Listener<&FactoryViewMgr::OnUnlockFloorSuccess>(this));
    f(SendType::CreateShalfProduct, Listener<&FactoryViewMgr::OnCreateShalfProduct>(this));
    f(SendType::UnlockAllView, Listener<&FactoryViewMgr::OnUnlockAllView>(this));
    f(SendType::ShowDrillAnim, Listener<&FactoryViewMgr::OnShowDrillAnim>(this));
    f(SendType::TryCreateFloorView, Listener<&FactoryViewMgr::OnTryCreateFloorView>(this));
    f(SendType::LangChange, Listener<&FactoryViewMgr::OnLangChange>(this));
    f(SendType::FloorPrestigeUpgrade, Listener<&FactoryViewMgr::OnFloorPrestigeUpgrade>(this));
    f(SendType::TryShowFlyReset, Listener<&FactoryViewMgr::OnTryShowFlyReset>(this));
    f(SendType::FloorInfoSoldierChange, Listener<&FactoryViewMgr::OnFloorInfoSoldierChange>(this));
    f(SendType::FirstSoldierReward, Listener<&FactoryViewMgr::OnFirstSoldierReward>(this));
    f(SendType::EnemyFightStateChange, Listener<&FactoryViewMgr::OnEnemyFightStateChange>(this));
    f(SendType::RefreshFloorViewIncome, Listener<&FactoryViewMgr::OnRefreshFloorViewIncome>(this));
    f(SendType::ChangeFactoryEnemy, Listener<&FactoryViewMgr::OnChangeFactoryEnemy>(this));
    f(SendType::FactoryHideChange, Listener<&FactoryViewMgr::OnFactoryHideChange>(this));
    f(SendType::RefreshOilProgress, Listener<&FactoryViewMgr::OnRefreshOilProgress>(this));
    f(SendType::RefreshOilUnlockTime, Listener<&FactoryViewMgr::OnRefreshOilUnlockTime>(this));
    f(SendType::RefreshOilState, Listener<&FactoryViewMgr::OnRefreshOilState>(this));
    f(SendType::ShowOilEarn, Listener<&FactoryViewMgr::OnShowOilEarn>(this));
    f(SendType::RefreshOilEarnTime, Listener<&FactoryViewMgr::OnRefreshOilEarnTime>(this));
    f(SendType::CreateAntique, Listener<&FactoryViewMgr::OnCreateAntique>(this));
    f(SendType::HideAntique, Listener<&FactoryViewMgr::OnHideAntique>(this));
    f(SendType::ShowAntique, Listener<&FactoryViewMgr::OnShowAntique>(this));
    f(SendType::ClearAntiqueView, Listener<&FactoryViewMgr::OnClearAntiqueView>(this));
    f(SendType::ShowNewDrillAnim, Listener<&FactoryViewMgr::OnShowNewDrillAnim>(this));
    f(SendType::MoveToReplaceComplete, Listener<&FactoryViewMgr::OnMoveToReplaceComplete>(this));
    f(SendType::RefreshAllFloorGain, Listener<&FactoryViewMgr::OnRefreshAllFloorGain>(this));
}

void FactoryViewMgr::InitMsg() { Listen(true); }

void FactoryViewMgr::ClearMsg() { Listen(false); }

void FactoryViewMgr::OnGoldChange(const Args&) { RefreshUI(); }

void FactoryViewMgr::OnFactoryChange(const Args&) { InitFactory(); }

void FactoryViewMgr::OnFloorEarnCoin(const Args& args) {
    int floorID = 0;
    double gain = 0.0;
    // The pattern of the handlers below: ArgAt reads one argument by position into a typed
    // variable, and when it fails the message is dropped. The order and types here must therefore
    // match what the sender packs.
    if (!ArgAt(args, 0, floorID) || !ArgAt(args, 1, gain)) return;
    FloorEarnCoin(floorID, gain);
}

void FactoryViewMgr::OnFloorUpgrade(const Args&) {
    if (currentFactoryView) currentFactoryView->RefreshFloor();
}

void FactoryViewMgr::OnCheckUnlockTimeChange(const Args&) {
    if (currentFactoryView) currentFactoryView->RefreshUnlock();
}

void FactoryViewMgr::OnFactoryCoinChange(const Args&) {
    if (currentFactoryView) currentFactoryView->RefreshCollectCoin();
}

void FactoryViewMgr::OnProductInfoChange(const Args& args) {
    if (!currentFactoryView) return;
    int floorID = 0;
    if (!ArgAt(args, 0, floorID)) return;
    if (FloorView* floorView = currentFactoryView->GetFloorViewWithID(floorID)) floorView->RefreshProductView();
}

void FactoryViewMgr::OnSpeedBoostOpen(const Args&) {
    if (currentFactoryView) currentFactoryView->RefreshSpeed();
}

void FactoryViewMgr::OnHidePortal(const Args&) { LeavePortal(); }

// The views are put away before InitFactory, so the view it binds for the new world is not cleared
// again. The loop covers all kept views, including those of factories not on screen.
void FactoryViewMgr::OnWorldChange(const Args&) {
    RestartFog();
    SetPortal({});
    // The views stay for reuse should one of their factory ids come back.
    for (auto& [id, view] : factoryViewDic) view->ClearData();
    InitFactory();
}

void FactoryViewMgr::OnShowPortal(const Args&) { ShowPortal(); }

// Sends ShowDrillAnim on instead of calling DrillAnim directly, so the request passes the factory
// check in OnShowDrillAnim and also reaches other listeners of that message.
void FactoryViewMgr::OnShowNewFloor(const Args& args) {
    FloorInfo* floor = nullptr;
    if (!ArgAt(args, 0, floor) || !floor) return;
    Send::SendMsg(SendType::ShowDrillAnim, MakeArgs(floor));
}

void FactoryViewMgr::OnRefreshFloorView(const Args&) { RefreshUI(); }

void FactoryViewMgr::OnCreateShalfProduct(const Args& args) {
    if (!currentFactoryView) return;
    std::string key;
    glm::vec3 pos{0.0f};
    bool isAntique = false;
    // All three arguments are required: product key, position, then the antique flag.
    if (!ArgAt(args, 0, key) || !ArgAt(args, 1, pos) || !ArgAt(args, 2, isAntique)) return;
    if (ProductLineProxy* line = currentFactoryView->GetProductLine()) line->AddShalfProduct(key, pos, isAntique);
}

// The missing floor views are created first, so they exist when RefreshFloor runs.
void FactoryViewMgr::OnUnlockAllView(const Args&) {
    if (!currentFactoryView) return;
    currentFactoryView->CreateFloorView(true);
    currentFactoryView->RefreshFloor();
}

void FactoryViewMgr::OnShowDrillAnim(const Args& args) {
    if (!currentFactoryView) return;
    FloorInfo* floor = nullptr;
    if (!ArgAt(args, 0, floor) || !floor) return;
    // A floor belonging to a factory other than the one on screen starts no drill run, since the
    // rig in view is not the one that would dig for it.
    if (floor->FactoryInfo && floor->FactoryInfo == currentFactoryView->GetFactoryInfo())
        currentFactoryView->DrillAnim(floor);
}

void FactoryViewMgr::OnTryCreateFloorView(const Args&) {
    if (currentFactoryView) currentFactoryView->CreateFloorView(true);
}

void FactoryViewMgr::OnLangChange(const Args&) { RefreshUI(); }

void FactoryViewMgr::OnFloorPrestigeUpgrade(const Args&) {
    if (currentFactoryView) currentFactoryView->RefreshFloor();
}

// Starts the fly effect on the floor's view from a point tied to the camera. The camera is checked
// first, so its absence is logged whatever the message holds.
void FactoryViewMgr::OnTryShowFlyReset(const Args& args) {
    engine::Transform* cameraTR = CameraViewMgr::Instance().CameraTR;
    if (!cameraTR) {
        engine::logError("CameraTR is null!");
        return;
    }
    const glm::vec3 cam = cameraTR->position();
    FloorInfo* floor = nullptr;
    if (!ArgAt(args, 0, floor)) return;
    if (!floor || !currentFactoryView) return;
    FloorView* floorView = currentFactoryView->GetFloorViewWithInfo(floor);
    if (!floorView) {
        engine::logError("OnTryShowFlyReset factoryView is null!");
        return;
    }
    // Takes the camera's x, a height 0.7 below it and a fixed depth. A camera at x 1, y 5 gives
    // (1, 4.3, -10.53), whatever the camera's own z is.
    floorView->ShowFlyEffect({cam.x, cam.y - 0.7f, -10.53f});
}

void FactoryViewMgr::OnFloorInfoSoldierChange(const Args& args) {
    FloorInfo* floor = nullptr;
    // RefFloor is needed for the floor id and FactoryInfo for the dictionary key, so a floor
    // lacking either is skipped. A factory without a view yet has nothing to update.
    if (!ArgAt(args, 0, floor) || !floor || !floor->FactoryInfo || !floor->RefFloor) return;
    // Kept views of other factories follow too, so they show the right guardian when shown again.
    if (auto it = factoryViewDic.find(floor->FactoryInfo->FactoryID); it != factoryViewDic.end())
        it->second->SetFloorGuard(floor->RefFloor->FloorID);
}

void FactoryViewMgr::OnFirstSoldierReward(const Args&) { RefreshFloorClick(); }

// A change of fight state touches both the button and the floor plane animation, whereas
// OnChangeFactoryEnemy refreshes the button alone.
void FactoryViewMgr::OnEnemyFightStateChange(const Args&) {
    if (!currentFactoryView) return;
    currentFactoryView->RefreshFightBtn();
    currentFactoryView->SetFloorPlaneAnim();
}

void FactoryViewMgr::OnRefreshFloorViewIncome(const Args& args) {
    if (!currentFactoryView) return;
    FloorInfo* floor = nullptr;
    if (!ArgAt(args, 0, floor)) return;
    currentFactoryView->RefreshFloorIncome(floor);
}

void FactoryViewMgr::OnChangeFactoryEnemy(const Args&) {
    if (currentFactoryView) currentFactoryView->RefreshFightBtn();
}

void FactoryViewMgr::OnFactoryHideChange(const Args& args) {
    bool a = false;
    bool b = false;
    if (!ArgAt(args, 0, a) || !ArgAt(args, 1, b)) return;
    // `b` decides whether the fast speed applies and `a` gives its sign: (true, true) yields 200,
    // (false, true) yields -200, and with `b` false the speed is back at 0.25 whatever `a` is.
    speed = b ? (a ? 200.0f : -200.0f) : SKY_SPEED;
}

// Goes to the factory view itself, while the other oil handlers first find the floor view that
// belongs to the oil and do nothing if there is none.
void FactoryViewMgr::OnRefreshOilProgress(const Args& args) {
    if (!currentFactoryView) return;
    OilInfo* oil = nullptr;
    if (!ArgAt(args, 0, oil)) return;
    currentFactoryView->RefreshOilProgress(oil);
}

void FactoryViewMgr::OnRefreshOilUnlockTime(const Args& args) {
    if (!currentFactoryView) return;
    OilInfo* oil = nullptr;
    if (!ArgAt(args, 0, oil)) return;
    if (FloorView* floorView = currentFactoryView->GetOilFloorView(oil)) floorView->RefreshOiUnlocklTime();
}

void FactoryViewMgr::OnRefreshOilState(const Args& args) {
    if (!currentFactoryView) return;
    OilInfo* oil = nullptr;
    // The oil is the second argument of this message, unlike RefreshOilUnlockTime and
    // RefreshOilEarnTime, which carry it first. The first argument is not read here.
    if (!ArgAt(args, 1, oil)) return;
    if (FloorView* floorView = currentFactoryView->GetOilFloorView(oil)) floorView->RefreshOilUI();
}

void FactoryViewMgr::OnShowOilEarn(const Args& args) {
    if (!currentFactoryView) return;
    double gain = 0.0;
    OilInfo* oil = nullptr;
    if (!ArgAt(args, 0, gain) || !ArgAt(args, 1, oil)) return;
    // The true flag marks the pop-up as oil income; FloorEarnCoin passes false for ordinary floor
    // income. No on-screen test is made here, unlike there.
    if (FloorView* floorView = currentFactoryView->GetOilFloorView(oil)) floorView->ShowEarn(gain, true);
}

void FactoryViewMgr::OnRefreshOilEarnTime(const Args& args) {
    if (!currentFactoryView) return;
    OilInfo* oil = nullptr;
    if (!ArgAt(args, 0, oil)) return;
    if (FloorView* floorView = currentFactoryView->GetOilFloorView(oil)) floorView->RefreshOilJar();
}

void FactoryViewMgr::OnCreateAntique(const Args&) {
    if (currentFactoryView) currentFactoryView->CreateAntique();
}

void FactoryViewMgr::OnHideAntique(const Args&) {
    if (currentFactoryView) currentFactoryView->HideAntique();
}

void FactoryViewMgr::OnShowAntique(const Args&) {
    if (currentFactoryView) currentFactoryView->ShowAntique();
}

void FactoryViewMgr::OnClearAntiqueView(const Args& args) {
    if (!currentFactoryView) return;
    engine::SceneObject* antique = nullptr;
    if (!ArgAt(args, 0, antique)) return;
    currentFactoryView->ClearAntique(antique);
}

// Calls RefreshDrillView, not DrillAnim: a drill run for a bought floor comes through
// OnShowDrillAnim instead.
void FactoryViewMgr::OnShowNewDrillAnim(const Args&) {
    if (currentFactoryView) currentFactoryView->RefreshDrillView();
}

// The product is replaced in the view first and the income of the same floor is refreshed after
// it.
void FactoryViewMgr::OnMoveToReplaceComplete(const Args& args) {
    if (!currentFactoryView) return;
    FloorInfo* floor = nullptr;
    if (!ArgAt(args, 0, floor)) return;
    currentFactoryView->SetReplaceProduct(floor);
    currentFactoryView->RefreshFloorIncome(floor);
}

void FactoryViewMgr::OnRefreshAllFloorGain(const Args&) {
    if (currentFactoryView) currentFactoryView->RefreshAllFloorIncome();
}

}  // namespace game
