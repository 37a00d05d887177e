/*
 * Runs the farm scene: it finds the scene objects by path, pans the camera and shows segments,
 * decorations and buildings as the game's state demands. The constructor gathers everything once
 * and tells FarmMgr and FarmDecorationMgr how many segments and decorations the scene holds.
 * SetData and ClearData switch the view and its message listeners on and off, and Update works
 * only in between. The refresh methods read the managers afresh, so they can be called at any
 * time; an object still falling into place is recognised by its tween handle and left alone.
 */
#include "game/farm/FarmView.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SettingsMgr.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/farm/FarmButtons.h"
#include "game/farm/FarmDecorationMgr.h"
#include "game/farm/FarmMgr.h"
#include "game/farm/FarmWindowOpen.h"
#include "game/progression/CEOInfo.h"
#include "game/progression/CEOMgr.h"
#include "game/scene/CameraViewMgr.h"
#include "game/services/AdManager.h"

namespace game {

namespace {

// A newly bought building or decoration starts this far above its resting place and falls for
// kDropTime.
constexpr float kDropHeight = 10.0f;
constexpr float kDropTime = 0.5f;
// Height of the conveyor panel above the segment it sells.
constexpr float kPanelLift = 2.0f;

// Writes only on a change, so the frequent refreshes do not switch an object that is already
// right. Null is ignored, which lets callers pass on failed lookups; setText works the same way.
void setActive(engine::SceneObject* o, bool on) {
    if (o && o->selfActive() != on) o->setActive(on);
}

void setText(engine::ui::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

engine::SceneObject* objectOf(const engine::Ref<engine::ui::Button>& b) { return b ? b->object() : nullptr; }

}  // namespace

// The order matters: the move points are gathered before the workers that receive them, and the
// lists are filled before the refreshes at the end walk them. Without a root object the lists stay
// empty.
FarmView::FarmView(engine::SceneObject* itemGO) : ItemGO(itemGO) {
    if (!itemGO) return;
    cameraGO = itemGO->find("FarmBuild/Camera");
    if (auto* cam = cameraGO.get()) {
        m_camera = cam->get<engine::render::Camera>();
        defaultCameraPos = cam->transform().localPosition();
    }
    // The pan starts where the scene placed the camera, so the view stays still until the first
    // drag.
    targetPos = defaultCameraPos;
    lastPos = defaultCameraPos;
    if (auto* points = itemGO->find("MovePoint"))
        for (size_t i = 0; i < points->childCount(); ++i) pointList.emplace_back(points->child(i));
    if (auto* conveyors = itemGO->find("Conveyors"))
        for (size_t i = 0; i < conveyors->childCount(); ++i) segments_.emplace_back(conveyors->child(i));
    // The farm's rules learn how many segments the scene can sell.
    FarmMgr::Instance().conveyorSegments = static_cast<int>(segments_.size());
    conveyorUI_ = itemGO->find("UI_Conveyor");
    btnConveyor_ = Util::GetChildControl<engine::ui::Button>(itemGO, "UI_Conveyor/btnCost");
    btnConveyorAd_ = Util::GetChildControl<engine::ui::Button>(itemGO, "UI_Conveyor/btnAdCost");
    txtConveyorCost_ = Util::GetChildControl<engine::ui::Text>(itemGO, "UI_Conveyor/btnCost/Text");
    if (auto* b = btnConveyor_.get()) b->addListener(this, 0, [] { FarmButtons::ConveyorDiamondClick(); });
    if (auto* b = btnConveyorAd_.get()) b->addListener(this, 1, [] { FarmButtons::ConveyorAdClick(); });

    if (auto* points = itemGO->find("Decoration/Points"))
        for (size_t i = 0; i < points->childCount(); ++i) {
            decorations_.emplace_back(points->child(i));
            // All decorations start hidden; RefreshDecorations at the end of the constructor
            // brings back those the manager reports as shown.
            points->child(i)->setActive(false);
        }
    // One drop handle for each decoration, under the same index. RefreshDecorations reads the
    // handles without a range check, so the two lists must keep equal length.
    decorationDrops_.resize(decorations_.size());
    FarmDecorationMgr::Instance().decorationCount = static_cast<int>(decorations_.size());
    decorationUI_ = itemGO->find("Decoration/UIRoot");
    btnDecoration_ = Util::GetChildControl<engine::ui::Button>(itemGO, "Decoration/UIRoot/btnCost");
    setText(Util::GetChildControl<engine::ui::Text>(itemGO, "Decoration/UIRoot/btnCost/Text"),
            std::to_string(FarmMgr::Instance().GetDecorationUnlockCost()));
    if (auto* b = btnDecoration_.get()) b->addListener(this, 2, [this] { OnDecorationClick(); });

    InitBuildings();
    if (auto* humans = itemGO->find("Humans"))
        for (size_t i = 0; i < humans->childCount(); ++i)
            humanList.push_back(std::make_unique<HumanView>(humans->child(i), pointList));
    RefreshConveyors();
    RefreshConvyorUI();
    RefreshDecorations();
}

// The message listeners point at this object, so they have to go before it does.
FarmView::~FarmView() { ClearData(); }

// Pairs models, panels and CEOs by order. Only children with "building" in their name count: for
// building_1, tree, building_2 the last gets index 1, the second panel and the second CEO.
// Reordering any of the three lists changes who belongs to which building.
void FarmView::InitBuildings() {
    auto* models = ItemGO->find("FarmBuild/building");
    auto* panels = ItemGO->find("FarmBuild/BuildUI");
    if (!models) return;
    size_t n = 0;
    for (size_t i = 0; i < models->childCount(); ++i) {
        auto* go = models->child(i);
        if (go->name().find("building") == std::string::npos) continue;
        Building b;
        b.go = go;
        auto* ui = panels ? panels->child(n) : nullptr;
        // A building without a panel is still added, so the ones after it keep their index and
        // their CEO.
        if (!ui) engine::logError("farm ui is not found");
        b.ui = ui;
        if (ui) {
            b.btn = Util::GetChildControl<engine::ui::Button>(ui, "Canvas/btnUpgrade");
            b.txtCost = Util::GetChildControl<engine::ui::Text>(ui, "Canvas/btnUpgrade/Text");
            b.imgBuild = ui->find("Canvas/btnUpgrade/iconBg/iconBuild");
            b.imgUpgrade = ui->find("Canvas/btnUpgrade/iconBg/iconUpgrade");
        }
        // The listener holds the index and not an address, because buildings_ moves its elements
        // as it grows. Ids start at 10, clear of the 0 to 2 used above: index 3 listens as 13.
        const size_t index = buildings_.size();
        if (auto* btn = b.btn.get())
            btn->addListener(this, 10 + static_cast<int>(index), [this, index] { OnBuildingClick(index); });
        buildings_.push_back(std::move(b));
        ++n;
    }
    auto& ceos = CEOMgr::Instance().infoList;
    // CEOMgr keeps ownership. A building beyond the end of its list is left with a null CEO, which
    // the refresh and the click both check.
    for (size_t i = 0; i < ceos.size() && i < buildings_.size(); ++i) buildings_[i].ceo = ceos[i].get();
    RefreshBuilding();
}

// The state is redrawn before the listeners go on, because messages sent while the farm was hidden
// were not heard.
void FarmView::SetData() {
    shown_ = true;
    setActive(ItemGO.get(), true);
    RefreshBuilding();
    RefreshDecorations();
    for (auto& h : humanList) h->SetData();
    RefreshConveyorButtons();
    Send::RegisterMsg(SendType::ConveyorLevelChange, Listener<&FarmView::OnConveyorLevelChange>(this));
    Send::RegisterMsg(SendType::HireCountChange, Listener<&FarmView::OnHireCountChange>(this));
    Send::RegisterMsg(SendType::DiamondChange, Listener<&FarmView::OnButtonsChange>(this));
    Send::RegisterMsg(SendType::RemoveAd, Listener<&FarmView::OnButtonsChange>(this));
}

// Also runs from the destructor and before the first SetData, so it must cope with listeners that
// were never registered. The four removals mirror the registrations in SetData.
void FarmView::ClearData() {
    shown_ = false;
    // Ends a drag in progress, so a finger still held at the next show does not go on panning.
    dragging_ = false;
    setActive(ItemGO.get(), false);
    for (auto& h : humanList) h->ClearData();
    Send::UnregisterMsg(SendType::ConveyorLevelChange, Listener<&FarmView::OnConveyorLevelChange>(this));
    Send::UnregisterMsg(SendType::HireCountChange, Listener<&FarmView::OnHireCountChange>(this));
    Send::UnregisterMsg(SendType::DiamondChange, Listener<&FarmView::OnButtonsChange>(this));
    Send::UnregisterMsg(SendType::RemoveAd, Listener<&FarmView::OnButtonsChange>(this));
}

// The drag counts as a share of the screen, so the pan is the same at any resolution. On a screen
// 1000 wide, a drag of 100 to the right gives a move of -100 / 1000 x 50 = -5 on x, which the 45
// degree turn spreads to about 3.5 units on each of x and z.
glm::vec3 FarmView::PanTarget(const glm::vec3& start, glm::vec2 from, glm::vec2 to, glm::vec2 screen) {
    // At least 1, so a screen size of 0 cannot divide by zero.
    const float w = std::max(1.0f, screen.x);
    const float h = std::max(1.0f, screen.y);
    const glm::vec3 move(-(to.x - from.x) / w * kPanPerScreen, 0.0f, -(to.y - from.y) / h * kPanPerScreen);
    // Turned 45 degrees counter-clockwise about the vertical axis, the way the camera looks over the farm: the
    // ground then follows the finger (a drag to the right brings what lies to the left into view).
    glm::vec3 out = start + ToolMgr::GetRotPos(move, glm::vec3(0.0f), 45.0f, true);
    // Only x and z are limited. The height passes through from start, since the y of 0 in minPos
    // and maxPos is not a bound for the camera.
    out.x = std::clamp(out.x, minPos.x, maxPos.x);
    out.z = std::clamp(out.z, minPos.z, maxPos.z);
    return out;
}

// The drag moves only targetPos; the camera glides after it and keeps gliding once the finger is
// up. The target is worked out from the start of the drag each frame, so returning the finger to
// its first point returns the target too.
void FarmView::UpdateCamera(float dt) {
    auto& engine = engine::Engine::current();
    const auto& input = engine.input();
    if (input.pointerDown()) {
        firstInputPos = input.position();
        // Taken from the target and not from the camera, so a press during a glide does not lose
        // the rest of that glide.
        lastPos = targetPos;
        dragging_ = true;
    }
    // Needs a press seen here first: a finger already down when the farm appears does not pan.
    if (input.pointerHeld() && dragging_) {
        const auto& device = engine.device();
        targetPos =
            PanTarget(lastPos, firstInputPos, input.position(),
                      glm::vec2(static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)));
    } else if (!input.pointerHeld()) {
        dragging_ = false;
    }
    // velocity carries over from frame to frame, which keeps the glide smooth when the target
    // moves.
    if (auto* cam = cameraGO.get())
        cam->transform().setLocalPosition(
            SmoothDamp(cam->transform().localPosition(), targetPos, velocity, smoothTime, dt));
}

void FarmView::Update(float dt) {
    if (!shown_) return;
    UpdateCamera(dt);
    for (auto& h : humanList) h->Update();
}

// The level is the number of segments bought: at level 3 the segments 0, 1 and 2 are on, and
// RefreshConvyorUI offers segment 3.
void FarmView::RefreshConveyors() {
    const int level = FarmMgr::Instance().ConveyorLevel();
    for (size_t i = 0; i < segments_.size(); ++i) setActive(segments_[i].get(), static_cast<int>(i) < level);
}

bool FarmView::IsCanUnlockConveyor() const {
    return FarmMgr::Instance().ConveyorLevel() < static_cast<int>(segments_.size());
}

void FarmView::RefreshConvyorUI() {
    auto* panel = conveyorUI_.get();
    if (!panel) return;
    const int level = FarmMgr::Instance().ConveyorLevel();
    auto* target = level >= 0 && level < static_cast<int>(segments_.size())
                       ? segments_[static_cast<size_t>(level)].get()
                       : nullptr;
    // With each segment sold, the level equals the segment count and there is nothing to offer.
    if (!target) {
        conveyorTarget_ = nullptr;
        setActive(panel, false);
        return;
    }
    // The panel already stands at this segment with its price. The choice of button is kept up by
    // RefreshConveyorButtons, which has its own messages.
    if (conveyorTarget_.get() == target && panel->selfActive()) return;
    conveyorTarget_ = target;
    panel->transform().setPosition(target->transform().position() + glm::vec3(0.0f, kPanelLift, 0.0f));
    setText(txtConveyorCost_.get(), std::to_string(FarmMgr::Instance().GetConveyorCost()));
    RefreshConveyorButtons();
    // Shown last, once place, price and buttons belong to the new segment.
    setActive(panel, true);
}

// Exactly one of the two buttons is on, the diamond one or the ad one, so the panel has a single
// way to pay at a time.
void FarmView::RefreshConveyorButtons() {
    const bool diamond = FarmButtons::ShowsConveyorDiamondButton();
    setActive(objectOf(btnConveyor_), diamond);
    setActive(objectOf(btnConveyorAd_), !diamond);
}

void FarmView::OnConveyorLevelChange(const Args&) {
    RefreshConveyors();
    RefreshConvyorUI();
    RefreshDecorations();
}

// Counts what is active in the scene, not the level, so it tells what the player can see.
int FarmView::ShownSegments() const {
    return static_cast<int>(
        std::count_if(segments_.begin(), segments_.end(), [](const auto& r) { return r.get() && r->selfActive(); }));
}

// The manager numbers decorations from 1 and the list here from 0: an offer of 3 is
// decorations_[2]. An offer outside the list, or one that cannot be unlocked now, hides the panel.
void FarmView::RefreshDecorations() {
    auto& deco = FarmDecorationMgr::Instance();
    for (size_t i = 0; i < decorations_.size(); ++i) {
        // A falling decoration is skipped, so a refresh in the middle of its drop cannot hide it.
        if (decorationDrops_[i].active()) continue;
        setActive(decorations_[i].get(), deco.IsShown(static_cast<int>(i) + 1));
    }
    auto* panel = decorationUI_.get();
    if (!panel) return;
    const int offered = deco.OfferedIndex();
    auto* view = offered >= 1 && offered <= static_cast<int>(decorations_.size())
                     ? decorations_[static_cast<size_t>(offered - 1)].get()
                     : nullptr;
    if (!view || !deco.IsCanUnlock()) {
        setActive(panel, false);
        return;
    }
    if (auto* at = view->find("UIPos")) panel->transform().setPosition(at->transform().position());
    setActive(panel, true);
}

int FarmView::ShownDecorations() const {
    return static_cast<int>(std::count_if(decorations_.begin(), decorations_.end(),
                                          [](const auto& r) { return r.get() && r->selfActive(); }));
}

void FarmView::OnDecorationClick() {
    // Read before the purchase, because afterwards the manager may already offer another
    // decoration.
    const int offered = FarmDecorationMgr::Instance().OfferedIndex();
    if (!FarmDecorationMgr::Instance().OnBtnUnlockClick()) return;
    if (offered >= 1 && offered <= static_cast<int>(decorations_.size())) {
        const size_t i = static_cast<size_t>(offered - 1);
        auto* go = decorations_[i].get();
        if (go && !go->selfActive()) {
            // It drops into place.
            const glm::vec3 at = go->transform().localPosition();
            go->transform().setLocalPosition(at + glm::vec3(0.0f, kDropHeight, 0.0f));
            go->setActive(true);
            decorationDrops_[i] =
                engine::tween::localMoveTo(go, at, kDropTime).ease(engine::Ease::OutBounce).onComplete([this] {
                    RefreshDecorations();
                });
        }
    }
    // Runs while the new decoration is still falling, so the panel follows the manager's offer
    // without waiting for the landing.
    RefreshDecorations();
}

void FarmView::RefreshBuilding() {
    for (auto& b : buildings_) RefreshBuilding(b);
}

void FarmView::RefreshBuilding(Building& b) {
    // A building in its drop keeps its panel hidden, whatever message asks for a refresh, until
    // SuccessUpgrade's completion step redraws it.
    if (!b.ceo || !b.ui || b.drop.active()) return;
    const bool hired = b.ceo->Lv() > 0;
    setActive(b.go.get(), hired);
    setActive(b.ui.get(), FarmButtons::BuildingPanelShown(*b.ceo));
    const double price = FarmButtons::BuildingPrice(*b.ceo);
    if (price > 0.0)
        setText(b.txtCost.get(), ToolMgr::Instance().ACNum(price, false, 3));
    else
        Util::SetText(b.txtCost.get(), "Free");
    // One button serves both the first hire and later levels; only the icon tells them apart.
    setActive(b.imgBuild.get(), !hired);
    setActive(b.imgUpgrade.get(), hired);
}

void FarmView::OnBuildingClick(size_t i) {
    SettingsMgr::Instance().PlaySound(SoundType::Click);
    Building& b = buildings_[i];
    if (!b.ceo) {
        engine::logError("farm ceo is not found");
        return;
    }
    OpenFarmBuildingWindow(*b.ceo, [this, i] { SuccessUpgrade(i); });
}

// A model still hidden means a first hire and gets the drop. A visible one was only raised a
// level, so its panel is redrawn.
void FarmView::SuccessUpgrade(size_t i) {
    Building& b = buildings_[i];
    auto* go = b.go.get();
    if (!go || go->selfActive()) {
        RefreshBuilding(b);
        return;
    }
    // The first hire: the building drops in.
    setActive(b.ui.get(), false);
    const glm::vec3 at = go->transform().localPosition();
    go->transform().setLocalPosition(at + glm::vec3(0.0f, kDropHeight, 0.0f));
    go->setActive(true);
    b.drop = engine::tween::localMoveTo(go, at, kDropTime).ease(engine::Ease::OutBounce).onComplete([this, i] {
        // The handle is cleared first, so that RefreshBuilding does not take the building for one
        // still falling and leave its panel hidden.
        buildings_[i].drop = {};
        RefreshBuilding(buildings_[i]);
    });
}

}  // namespace game
