/*
 * Runs a two-stage dig on an antique model, then offers the find for coins or as a bonus for a
 * floor. SetData resets the state and spawns the model; pointer events then act according to
 * OprationType, which goes from Hammer to Brush to Complete. A strike passes through
 * TryBreakStone, the delayed HitRoutine, SetFill and OnHitShown, while brushing runs through
 * SetBrushPos. Both stages share one fill bar and one tween, whose completion callback moves the
 * dig on. StopAll cuts this chain, both before a new dig and on closing.
 */
#include "game/factory_windows/AntiqueWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/text/Text.h"
#include "game/config/RefFloor.h"
#include "game/config/RefLanguage.h"
#include "game/core/CoDelegator.h"
#include "game/core/CurrencyMgr.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/ParticleMgr.h"
#include "game/core/Send.h"
#include "game/core/SettingsMgr.h"
#include "game/core/TimeMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/AntiqueMgr.h"
#include "game/economy/FactoryInfo.h"
#include "game/economy/FactoryMgr.h"
#include "game/economy/FloorInfo.h"
#include "game/factory_windows/WindowProductModel.h"
#include "game/scene/RotateProxy.h"
#include "game/services/AdManager.h"
#include "game/ui/WindowMgr.h"

namespace game {

STRATA_REGISTER_WINDOW(AntiqueWindow);

namespace {
// Listener ids: ClearMsg has to remove with the same ids that InitMsg added with.
constexpr int kSellListener = 1;
constexpr int kReplaceListener = 2;
constexpr int kPointerListener = 3;
// Seconds between the start of the hammer animation and the moment the clods fly off.
constexpr float kHitWait = 0.25f;
constexpr float kFillTime = 0.3f;
constexpr float kSlideTime = 1.0f;
constexpr float kSlideOffX = 1000.0f;
constexpr float kStoneReach = 200.0f;
constexpr float kDustReach = 400.0f;
constexpr float kHammerRadius = 0.1f;
// Once this share of the dust is gone, the remainder is treated as gone too.
constexpr float kCleanRatio = 0.6f;
// Stretches the brush progress so that the bar is almost full at the clean limit: 0.6 x 1.66 =
// 0.996.
constexpr float kBrushFillMul = 1.66f;

// Turns a fraction into a whole percentage, so 0.25 becomes "25%".
std::string percent(double mul) { return engine::text::formatNumber(mul * 100.0, "0") + "%"; }

// The effect is drawn by the dig's camera, like the model it flies off.
void inDig(engine::SceneObject* fx) {
    if (fx) engine::layers::setRecursively(fx, engine::layers::Dust, true);
}

// Picks the hit with the smallest distance, or null for an empty list. The result points into
// `hits`, so the vector must outlive its use.
const engine::physics::RayHit* nearest(const std::vector<engine::physics::RayHit>& hits) {
    const engine::physics::RayHit* best = nullptr;
    for (const auto& h : hits)
        if (!best || h.distance < best->distance) best = &h;
    return best;
}
}  // namespace

// Looks the controls up by their path in the window, so renaming a child in the layout breaks its
// link here. Later code tests these pointers before use, and a missing control mostly just
// switches off its own part of the window.
void AntiqueWindow::InitCtrl() {
    engine::SceneObject* go = object();
    AntiqueRoot = go->find("Root/AntiqueRoot");
    rotateProxy = AntiqueRoot ? AntiqueRoot->get<RotateProxy>() : nullptr;
    Root = Util::GetChildControl<engine::ui::RectTransform>(go, "Root");
    hammerRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/Hammer");
    brushRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/Brush");
    imgCtrl = Util::GetChildControl<engine::ui::EventTrigger>(go, "Root/imgCtrl");
    stageCamera = Util::GetChildControl<engine::render::Camera>(go, "Root/Camera");
    stageRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/Stage");
    productCamera = Util::GetChildControl<engine::render::Camera>(go, "Root/ReplaceRoot/Camera");
    productRT = Util::GetChildControl<engine::ui::RectTransform>(go, "Root/ReplaceRoot/Model");
    // The models are drawn right after the rects they sit in, so the tools, the bar and the buttons that come
    // later in the window stay on top of them.
    if (stageCamera) stageCamera->overInterface = stageRT ? stageRT->object() : go;
    if (productCamera) productCamera->overInterface = productRT ? productRT->object() : go;
    hammerAnimator = Util::GetChildControl<engine::Animator>(go, "Root/Hammer/Hammer");
    brushAnimator = Util::GetChildControl<engine::Animator>(go, "Root/Brush/Brush");
    p3DPaintSphere = Util::GetChildControl<engine::paint::PaintBrush>(go, "Root/Brush");
    txtFill = Util::GetChildControl<AnimText>(go, "Root/imgFill/txtFill");
    if (txtFill) txtFill->SetEndStr("%");
    imgFill = Util::GetChildControl<engine::ui::Image>(go, "Root/imgFill/fill");
    fillRT = go->find("Root/imgFill");
    moneyRT = go->find("Root/btnSell/imgIcon");
    lightRT = go->find("Root/imgLight");
    txtMoney = Util::GetChildControl<engine::ui::Text>(go, "Root/btnSell/txtDes");
    btnSell = Util::GetChildControl<engine::ui::Button>(go, "Root/btnSell");
    txtTip = Util::GetChildControl<engine::ui::Text>(go, "Root/txtTip");
    txtReplace = Util::GetChildControl<engine::ui::Text>(go, "Root/ReplaceRoot/btnReplace/txt");
    txtReplaceDes = Util::GetChildControl<engine::ui::Text>(go, "Root/ReplaceRoot/txtDes");
    txtReplaceAdd = Util::GetChildControl<engine::ui::Text>(go, "Root/ReplaceRoot/btnReplace/txtAdd");
    btnReplace = Util::GetChildControl<engine::ui::Button>(go, "Root/ReplaceRoot/btnReplace");
    if (auto* model = go->find("Root/ReplaceRoot/Model/ProductModle")) ProductModleTR = &model->transform();
    ReplaceRoot = go->find("Root/ReplaceRoot");
    imgADRT = go->find("Root/ReplaceRoot/btnReplace/imgAd");
    replaceRT = btnReplace ? btnReplace->object()->get<engine::ui::RectTransform>() : nullptr;
    rewardPlusBtnProxy = btnReplace ? btnReplace->object()->get<RewardPlusBtnProxy>() : nullptr;
    // Taken before a slide can move the tools; SetData puts them back at these positions for the
    // next dig.
    if (hammerRT) hammerSpawnPos = hammerRT->anchoredPosition;
    if (brushRT) brushSpawnPos = brushRT->anchoredPosition;
    antiqueView = std::make_unique<AntiqueView>();
}

void AntiqueWindow::InitMsg() {
    if (btnSell) btnSell->addListener(this, kSellListener, [this] { OnSellClick(); });
    if (btnReplace) btnReplace->addListener(this, kReplaceListener, [this] { OnReplaceClick(); });
    if (imgCtrl) {
        using T = engine::ui::PointerEventType;
        // The three pointer events can share one id because they are registered under different
        // event types.
        imgCtrl->add(T::PointerDown, this, kPointerListener, [this](const auto& e) { OnPointerDown(e.position); });
        imgCtrl->add(T::Drag, this, kPointerListener, [this](const auto& e) { OnDrag(e.position); });
        imgCtrl->add(T::PointerUp, this, kPointerListener, [this](const auto&) { OnPointerUp(); });
    }
}

void AntiqueWindow::ClearMsg() {
    if (btnSell) btnSell->removeListener(this, kSellListener);
    if (btnReplace) btnReplace->removeListener(this, kReplaceListener);
    if (imgCtrl) {
        using T = engine::ui::PointerEventType;
        for (T t : {T::PointerDown, T::Drag, T::PointerUp}) imgCtrl->remove(t, this, kPointerListener);
    }
}

// Prepares a fresh dig; `gold` is the amount a sale will pay. The old dig is stopped and its model
// destroyed before the new model is loaded, so that no delayed hit or tween acts on the new one.
void AntiqueWindow::SetData(double gold) {
    FitCamera();  // the first pointer ray may come before the first late frame
    // A dig left half done (the window shut mid-hit) must not reach into this one.
    StopAll();
    if (antiqueView) antiqueView->ClearData();
    antiqueIndex = AntiqueMgr::Instance().GetAntiqueIndex();
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    // May end up null, in which case the find can still be sold but the replace panel stays
    // hidden.
    floorInfo = factory ? factory->GetReplaceFloor(antiqueIndex) : nullptr;

    // The previous dig switched the proxy off and turned the stand when the dust was gone, so both
    // are restored here.
    if (rotateProxy) rotateProxy->setEnabled(true);
    if (AntiqueRoot) AntiqueRoot->transform().setLocalEuler(glm::vec3(0.0f));
    effectTime = EFFECT_TIME;
    isEffectReady = true;
    if (txtTip) {
        txtTip->text = RefLanguage::GetValue("CLICK THE STONE");
        txtTip->object()->setActive(true);
    }
    // Zero means no brush progress has been measured yet; SetBrushPos relies on this before it
    // accepts the dust as cleaned.
    tempFill = 0.0f;
    SetRewardView(false);
    if (txtMoney) txtMoney->text = ToolMgr::Instance().ACNum(gold);
    if (imgFill) imgFill->fillAmount = 0.0f;
    if (txtFill) txtFill->SetTarget(0);
    addGold = gold;
    isBrushMoveComplete = false;
    OprationType = Opration::Hammer;

    // The prefab is chosen by index, so index 3 loads "Antique/antique_3".
    const std::string name = "Antique/antique_" + std::to_string(antiqueIndex);
    if (auto tpl = LocalAssetMgr::Instance().Load_Prefab(name); tpl && AntiqueRoot) {
        engine::SceneObject* model = engine::instantiate(engine::Engine::current().scene(), tpl, AntiqueRoot);
        if (model) {
            model->transform().setLocalPosition(glm::vec3(0.0f));
            model->transform().setLocalScale(glm::vec3(1.0f));
        }
        if (antiqueView) antiqueView->SetData(model);
    }

    if (fillRT) fillRT->setActive(true);
    if (hammerRT) {
        // Both tools start hidden: the hammer appears with the first strike, the brush once the
        // stone is open.
        hammerRT->object()->setActive(false);
        hammerRT->anchoredPosition = hammerSpawnPos;
    }
    if (brushRT) {
        brushRT->object()->setActive(false);
        brushRT->anchoredPosition = brushSpawnPos;
    }
}

// Converts a screen point into the space the tools are anchored in. Without a Root the point
// passes through unchanged.
glm::vec2 AntiqueWindow::ToRootLocal(glm::vec2 screen) const { return Root ? Root->screenToLocal(screen) : screen; }

// Centre of the stage rect on the screen, or the middle of the whole screen when there is no stage
// rect.
glm::vec2 AntiqueWindow::StageCentre() const {
    if (!stageRT) return engine::render::Camera::screenSize() * 0.5f;
    return stageRT->screenRect().center();
}

void AntiqueWindow::OnPointerDown(glm::vec2 screen) {
    downPos = screen;
    isDown = true;
    // CoDelay is held from a successful strike until its bar animation ends, so presses in between
    // are ignored and hits cannot overlap.
    if (OprationType == Opration::Hammer && !CoDelay) {
        TryBreakStone(screen);
        SettingsMgr::Instance().PlaySound(SoundType::BreakStone);
    } else if (OprationType == Opration::Brush && isBrushMoveComplete) {
        SetBrushPos(screen);
        if (brushAnimator) brushAnimator->fire("Brush");
    }
}

void AntiqueWindow::OnDrag(glm::vec2 screen) {
    dragPos = screen;
    // Needs a press that began on the control and a brush that has finished sliding in; otherwise
    // the drag would pull the brush out of its slide.
    if (isDown && OprationType == Opration::Brush && isBrushMoveComplete) SetBrushPos(screen);
}

void AntiqueWindow::OnPointerUp() {
    isDown = false;
    if (OprationType == Opration::Brush && isBrushMoveComplete && brushAnimator) brushAnimator->fire("Idle");
}

// Uses two casts: a thin ray decides whether the press meets stone and where, then a sphere cast
// along the same ray gathers the clods around that line. The damage itself is left to HitRoutine.
void AntiqueWindow::TryBreakStone(glm::vec2 screen) {
    if (!hammerRT || !stageCamera) return;
    hammerRT->object()->setActive(true);
    const glm::vec2 before = hammerRT->anchoredPosition;
    hammerRT->anchoredPosition = ToRootLocal(screen);

    auto& physics = engine::Engine::current().physics();
    physics.syncTransforms();  // the stand turns every frame
    const engine::render::Ray ray = stageCamera->screenPointToRay(screen);
    const uint32_t stone = engine::layers::bit(engine::layers::Stone);
    const auto hits = physics.raycastAll(ray.origin, ray.direction, kStoneReach, stone);
    const engine::physics::RayHit* first = nearest(hits);
    if (!first) {
        // A miss puts the hammer back where it was and leaves CoDelay empty, so the next press can
        // strike at once.
        hammerRT->anchoredPosition = before;
        return;
    }
    const glm::vec3 point = first->point;
    if (hammerAnimator) hammerAnimator->fire("Hit");
    // Held as Ref because a clod may be destroyed during the wait; HitRoutine checks each one
    // again before using it.
    std::vector<engine::Ref<engine::SceneObject>> clods;
    for (const auto& h : physics.sphereCastAll(ray.origin, kHammerRadius, ray.direction, kStoneReach, stone))
        if (h.collider) clods.emplace_back(h.collider->object());
    CoDelay = CoDelegator::Coroutine(HitRoutine(point, std::move(clods)), "AntiqueHit");
}

// The delayed half of a strike: shows the stone particle, blasts the clods that are still in place
// and counts them. The parameters are taken by value so that they live in the coroutine across the
// wait.
engine::Routine AntiqueWindow::HitRoutine(glm::vec3 hitPoint, std::vector<engine::Ref<engine::SceneObject>> clods) {
    co_await engine::wait::seconds(kHitWait);
    inDig(ParticleMgr::Instance().CreateParticle(ParticleType::Stone, hitPoint));
    int struck = 0;
    for (auto& ref : clods) {
        engine::SceneObject* clod = ref.get();
        // A clod the same sweep met twice, or one already off, counts once.
        if (!clod || clod->layer() != engine::layers::Stone) continue;
        AntiqueView::Blast(clod, hitPoint);
        ++struck;
    }
    // Has to precede GetStoneFill, which reads the count this call raises.
    const bool complete = antiqueView && antiqueView->BrokenStone(struck);
    const float fill = antiqueView ? antiqueView->GetStoneFill() : 1.0f;
    // The result travels with the callback, so the change of stage waits until the bar has caught
    // up.
    SetFill(fill, [this, complete] { OnHitShown(complete); });
}

// Shows a fill of 0..1 as text and as a bar, then runs `done`. The text cuts off decimals, so
// 0.498 reads 49%. The previous tween is killed first, as two of them would pull the same bar.
void AntiqueWindow::SetFill(float fill, std::function<void()> done) {
    if (txtFill) txtFill->SetTarget(static_cast<int>(fill * 100.0f));
    fillTW.kill();
    if (!imgFill) {
        // Without a bar the step completes at once; otherwise the dig would never leave its
        // current stage.
        if (done) done();
        return;
    }
    fillTW = engine::tween::fillTo(imgFill, fill, kFillTime).onComplete(std::move(done)).boundTo(this);
}

// Ends a strike once its bar is filled. On the last strike it also throws off the remaining clods,
// since the count is reached before every clod has been hit, and swaps the hammer for the brush.
void AntiqueWindow::OnHitShown(bool complete) {
    if (complete) {
        if (antiqueView) antiqueView->BrokenAllStone();
        if (txtTip) txtTip->object()->setActive(false);
        fillTW.kill();
        if (fillRT) fillRT->setActive(false);
        OprationType = Opration::Brush;
        if (brushRT) {
            brushRT->object()->setActive(true);
            // The brush starts 1000 units to the side and slides to x = 0 within a second.
            brushRT->anchoredPosition.x = kSlideOffX;
            slides_.push_back(engine::tween::anchorXTo(brushRT, 0.0f, kSlideTime)
                                  .ease(engine::Ease::Linear)
                                  .boundTo(this)
                                  .onComplete([this] {
                                      // The bar is emptied while still hidden, so that it
                                      // reappears at zero for the dust stage.
                                      if (txtFill) txtFill->SetTarget(0);
                                      if (imgFill) imgFill->fillAmount = 0.0f;
                                      // Until this is set, presses and drags in the brush stage
                                      // have no effect.
                                      isBrushMoveComplete = true;
                                      if (fillRT) fillRT->setActive(true);
                                      if (txtTip) {
                                          txtTip->text = RefLanguage::GetValue("CLEAN UP DUST");
                                          txtTip->object()->setActive(true);
                                      }
                                  }));
        }
        if (hammerRT)
            slides_.push_back(engine::tween::anchorXTo(hammerRT, kSlideOffX, kSlideTime)
                                  .ease(engine::Ease::Linear)
                                  .boundTo(this)
                                  .onComplete([this] { hammerRT->object()->setActive(false); }));
    }
    // Released last, after OprationType may have changed, so a press can no longer land a hammer
    // strike on an opened stone.
    CoDelay = nullptr;
}

// One brush stroke: moves the brush, paints the dust surface under the pointer, measures how much
// is gone and updates the bar. It returns early when the ray misses or the object it hits has no
// paint surface; the brush has followed the pointer by then.
void AntiqueWindow::SetBrushPos(glm::vec2 screen) {
    if (brushRT) brushRT->anchoredPosition = ToRootLocal(screen);
    if (fillRT) fillRT->setActive(true);
    if (!stageCamera || !p3DPaintSphere) return;
    auto& physics = engine::Engine::current().physics();
    physics.syncTransforms();
    const engine::render::Ray ray = stageCamera->screenPointToRay(screen);
    const auto hits =
        physics.raycastAll(ray.origin, ray.direction, kDustReach, engine::layers::bit(engine::layers::Dust));
    const engine::physics::RayHit* hit = nearest(hits);
    if (!hit || !hit->collider) return;
    auto* surface = hit->collider->object()->get<engine::paint::PaintSurface>();
    if (!surface) return;
    surface->paint(hit->point, *p3DPaintSphere, 1.0f);
    // Limits the dust puffs: after one is shown, the next waits until onFrame has counted down
    // EFFECT_TIME.
    if (isEffectReady) {
        inDig(ParticleMgr::Instance().CreateParticle(ParticleType::dustClear, hit->point));
        isEffectReady = false;
    }

    // alphaShare is the part still covered, so 0.7 left means a ratio of 0.3.
    float ratio = 1.0f - static_cast<float>(surface->alphaShare());
    if (ratio == 1.0f) return;  // not counted yet
    if (ratio <= 0.0f) {
        ratio = 0.0f;
    } else if (ratio >= kCleanRatio && tempFill > 0.0f) {
        // Reached only after an earlier positive reading. If the very first reading is 0.7 it is
        // just stored, and the next stroke that reads 0.6 or more is rounded up to 1 and ends the
        // stage.
        ratio = 1.0f;
        if (antiqueView) antiqueView->HideDust();
        // Switched off before the tween starts, so that the two do not both set the rotation.
        if (rotateProxy) rotateProxy->setEnabled(false);
        if (AntiqueRoot) turnBack_ = engine::tween::rotateTo(AntiqueRoot, glm::vec3(0.0f), kFillTime).boundTo(this);
    }
    tempFill = ratio;
    fillTW.kill();
    // A ratio of 0.3 fills the bar to 0.498; anything above about 0.602 is capped at 1.
    const float fill = std::min(ratio * kBrushFillMul, 1.0f);
    SetFill(fill, [this, ratio] {
        // Tests the cleaned share, not the bar, since the stretched bar can be full while the
        // ratio is still below 1.
        if (ratio < 1.0f) return;
        if (brushRT) brushRT->object()->setActive(false);
        // Neither pointer branch accepts this stage, so presses on the model do nothing from here
        // on.
        OprationType = Opration::Complete;
        if (fillRT) fillRT->setActive(false);
        if (txtTip) txtTip->object()->setActive(false);
        SetRewardView(true);
    });
}

// Shows or hides the outcome of the dig. During the first lesson the sell button stays hidden,
// which leaves replacing as the choice on offer.
void AntiqueWindow::SetRewardView(bool show) {
    if (lightRT) lightRT->setActive(show);
    if (moneyRT) moneyRT->setActive(show);
    if (btnSell) btnSell->object()->setActive(show && !AntiqueMgr::Instance().AntiqueFirstTeach());
    RefreshReplace(show);
}

// Fills the replace panel for the target floor: the bonus of this find, the bonus the floor has
// now, its number and a model of its product.
void AntiqueWindow::RefreshReplace(bool show) {
    // Without a floor to take it only the replace panel goes: the sale of a dug antique stays on offer.
    if (!show || !floorInfo || !floorInfo->RefFloor) {
        if (ReplaceRoot) ReplaceRoot->setActive(false);
        return;
    }
    if (ReplaceRoot) ReplaceRoot->setActive(true);
    auto& am = AntiqueMgr::Instance();
    if (txtReplaceDes)
        txtReplaceDes->text = RefLanguage::GetValue("MINE INCOME") + " +" + percent(am.GetAnitqueMul(antiqueIndex));
    const double current = am.GetAnitqueMul(floorInfo->FloorAntique());
    if (txtReplaceAdd) {
        txtReplaceAdd->text = "+" + percent(current);
        // A floor whose current bonus is zero shows no second figure; a bonus of 0.5 would read
        // "+50%".
        txtReplaceAdd->object()->setActive(current > 0.0);
    }
    if (txtReplace)
        txtReplace->text = RefLanguage::GetValueParam(
            "{0} {1}", {RefLanguage::GetValue("REPLACE MINE"), static_cast<int64_t>(floorInfo->RefFloor->GrindRate)});
    // The model from the last refresh is hidden first, so that two products never stand in the
    // same place.
    if (auto* shown = productGO.get()) shown->setActive(false);
    // A floor that already holds an antique is shown with the replacement product, the same choice
    // ProductInfo::GetProductType makes.
    const ProductType type =
        floorInfo->FloorAntique() > 0 ? ProductType::MineralReplace : floorInfo->RefFloor->ProductType;
    productGO = ShowWindowProductModel(engine::enumText(type) + "_" + std::to_string(floorInfo->GetProductID()),
                                       ProductModleTR, modleDic);
}

// Takes the coins. The saved index goes up by one here, as it does in Success, so either outcome
// uses up the find.
void AntiqueWindow::OnSellClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Collect);
    auto& am = AntiqueMgr::Instance();
    am.SetAntiqueSaveIdnex(am.AntiqueSaveIdnex() + 1);
    CurrencyMgr::Instance().AddCoin(addGold);
    // Sent before the window closes, as the coins start from this window's position.
    Send::SendMsg(SendType::ShowFlyCoin, MakeArgs(CurrencyType::Cash, object()->transform().position(), 20));
    WindowMgr::Instance().CloseWindow<AntiqueWindow>();
    ZarnGames::AdManager::Instance()->ShowInterstitialAD();
}

void AntiqueWindow::OnReplaceClick() {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    auto& am = AntiqueMgr::Instance();
    if (am.AntiqueFirstTeach()) {
        // The lesson skips the ad. Its flag is cleared only after Success, so whatever runs inside
        // still sees the lesson as active.
        Success();
        am.SetAntiqueFirstTeach(false);
        return;
    }
    ZarnGames::AdManager::Instance()->ShowRewardAD(ZarnGames::AdType::ReplaceProduct, [this] { Success(); });
}

// Gives the find to the floor and moves the camera there. If the ad's callback arrives after
// OnClose, floorInfo is null, so the error is logged and neither the floor nor the saved index
// changes.
void AntiqueWindow::Success() {
    if (floorInfo) {
        // antiqueIndex and floorInfo are used before CloseWindow, because OnClose clears both.
        floorInfo->SetAntique(antiqueIndex);
        Send::SendMsg(SendType::MoveCameraToReplace, MakeArgs(floorInfo));
        auto& am = AntiqueMgr::Instance();
        am.SetAntiqueSaveIdnex(am.AntiqueSaveIdnex() + 1);
    } else {
        engine::logError(std::string("Reward FloorInfo is null ") +
                         (WindowMgr::Instance().IsOpen("AntiqueWindow") ? "True" : "False"));
    }
    WindowMgr::Instance().CloseWindow<AntiqueWindow>();
}

// Lays out the replace button for the lesson or for normal play. It is narrower in the lesson,
// about 319 against 418 units, as the ad icon is hidden.
void AntiqueWindow::RefreshNewPlayer() {
    if (!replaceRT) return;
    replaceRT->anchoredPosition = glm::vec2(0.0f, -357.0f);
    if (AntiqueMgr::Instance().AntiqueFirstTeach()) {
        // The lesson's replace is free: its button keeps this layout, without the ad icon, while it shows. The
        // button's reward display would lay it out again on the clock's next second, so it rests meanwhile.
        if (rewardPlusBtnProxy) {
            rewardPlusBtnProxy->setEnabled(false);
            rewardPlusBtnProxy->SetSkip(true);
        }
        if (imgADRT) imgADRT->setActive(false);
        replaceRT->setSize(glm::vec2(318.587f, 134.337f));
        if (txtReplace)
            if (auto* rt = txtReplace->object()->get<engine::ui::RectTransform>()) rt->anchoredPosition.x = -40.0f;
    } else {
        if (imgADRT) imgADRT->setActive(true);
        replaceRT->setSize(glm::vec2(418.4789f, 134.337f));
        // Back from a lesson, or the icon just shown over a purchase that skips the ad: the display decides.
        if (rewardPlusBtnProxy) {
            if (rewardPlusBtnProxy->enabled())
                rewardPlusBtnProxy->Refresh(TimeMgr::Instance().GetNexDayIntervalDes());
            else
                rewardPlusBtnProxy->setEnabled(true);
        }
    }
}

void AntiqueWindow::OnOpen() {
    RefreshNewPlayer();
    BaseWindow::OnOpen();
}

// Cancels whatever could still call back into this dig. Safe to repeat, since an empty CoDelay is
// skipped and the slide list is cleared after its tweens are killed.
void AntiqueWindow::StopAll() {
    if (CoDelay) CoDelegator::StopCoroutineEx(CoDelay);
    CoDelay = nullptr;
    fillTW.kill();
    for (auto& t : slides_) t.kill();
    slides_.clear();
    turnBack_.kill();
    // A press cut off by closing may never send its release; without this a later drag would count
    // as brushing.
    isDown = false;
}

void AntiqueWindow::OnClose() {
    // Everything of this dig stops with it: a hit still waiting, the fill and the slides.
    StopAll();
    if (auto* shown = productGO.get()) shown->setActive(false);
    productGO = nullptr;
    antiqueIndex = 0;
    if (antiqueView) antiqueView->ClearData();
    // Also tells a late reward callback that its dig is over.
    floorInfo = nullptr;
    BaseWindow::OnClose();
}

// Counts down the pause between dust puffs and does nothing while a puff is already available.
void AntiqueWindow::onFrame(float dt) {
    if (isEffectReady) return;
    effectTime -= dt;
    if (effectTime <= 0.0f) {
        effectTime = EFFECT_TIME;
        isEffectReady = true;
    }
}

// Makes each camera draw exactly within its interface rect by giving the rect as fractions of the
// screen. On a 1000 x 2000 screen, a rect at (100, 500) sized 800 x 1000 yields (0.1, 0.25, 0.8,
// 0.5). A screen without size is skipped to avoid dividing by zero.
void AntiqueWindow::FitCamera() {
    const glm::vec2 screen = engine::render::Camera::screenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    auto fit = [&](engine::render::Camera* cam, engine::ui::RectTransform* rect) {
        if (!cam || !rect) return;
        const engine::ui::Rect r = rect->screenRect();
        cam->viewport = glm::vec4(r.min.x / screen.x, r.min.y / screen.y, r.width() / screen.x, r.height() / screen.y);
    };
    fit(stageCamera, stageRT);
    fit(productCamera, productRT);
}

// Repeated every frame, so the viewports follow the rects when the window moves or the screen size
// changes.
void AntiqueWindow::onLateFrame(float) { FitCamera(); }

}  // namespace game
