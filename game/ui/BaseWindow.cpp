/*
 * Runs the life of a window: one-time setup, opening, closing and the animations between them.
 * DoOpen() resets the transform, calls the subclass hooks, activates the object and starts the
 * opening animation, which ends in OnOpen(); DoClose() mirrors it and ends in OnClose(), which
 * hides the object. The hasOpen flag makes repeated calls harmless, and a serial number tells a
 * finished tween whether a newer animation has taken its place.
 */
#include "game/ui/BaseWindow.h"

#include "engine/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/core/LocalAssetMgr.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/WindowMgr.h"

namespace game {

namespace {
constexpr int kEmptyCloseListener = 1;
}

void BaseWindow::fields(engine::FieldVisitor& v) { v.field("emptyClose", emptyClose); }

void BaseWindow::onCreate() { EnsureCreated(); }

WindowInfo* BaseWindow::windowInfo() {
    if (!m_windowInfo) m_windowInfo = object()->get<WindowInfo>();
    return m_windowInfo.get();
}

// Can be called before or after onCreate(); the flag is set first, so a nested call from
// InitCtrl() returns at once. The tap-outside object is built before InitCtrl(), which can
// therefore already use it.
void BaseWindow::EnsureCreated() {
    if (created_) return;
    created_ = true;
    auto* info = windowInfo();
    if (info && info->closeOnEmpty && !emptyClose) CreateEmptyClose();
    InitCtrl();
    canvasGroup = object()->addMissing<engine::ui::CanvasGroup>();
}

void BaseWindow::CreateEmptyClose() {
    auto tpl = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    if (!tpl) return;  // the loader logged it; the window simply has no tap-outside close
    auto* go = engine::instantiate(engine::Engine::current().scene(), tpl, nullptr);
    if (!go) return;
    go->setLayer(object()->layer());
    go->setName("EmptyClose");
    go->setParent(object(), false);
    go->setSiblingIndex(0);  // behind all of the window's content
    emptyClose = go;
    if (auto* btn = go->getBelow<engine::ui::Button>(true)) {
        // Listeners that came with the template are dropped, leaving the close action as the only
        // one. It holds a Ref and not a bare pointer, so a tap after the window is gone does
        // nothing.
        btn->removeAll();
        engine::Ref<BaseWindow> self(this);
        btn->addListener(this, kEmptyCloseListener, [self] {
            if (auto* w = self.get()) w->CloseWindow();
        });
    }
}

// The request goes through the window manager by name instead of calling DoClose() directly.
void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(windowName()); }

// Final step of closing, reached directly or when the closing tween completes. The mask is
// released and forgotten, so the next DoOpen() asks for a new one.
void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        mask = nullptr;
    }
    object()->setActive(false);
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    auto& tr = object()->transform();
    // A closing animation may have left the scale or the alpha at 0, so both are restored before
    // each opening; otherwise a window opened without an animation could stay invisible.
    tr.setLocalScale(glm::vec3(1.0f));
    auto* info = windowInfo();
    if (info)
        tr.setLocalPosition(info->openPos);
    else
        engine::logError("windowInfo is null!");
    if (auto* group = canvasGroup.get()) {
        group->alpha = 1.0f;
    } else {
        canvasGroup = object()->addMissing<engine::ui::CanvasGroup>();
        engine::logWarning("CanvasGroup is null!");
    }
    // The hooks run before this call activates the object, so content can be prepared before it is
    // shown.
    OnPreOpen();
    InitMsg();
    object()->setActive(true);
    PlayOpenAnim();
    if (info && info->mask) {
        if (mask) mask->ClearData();
        mask = WindowMgr::Instance().GetMaskView(tr);
    }
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    // Cleared before the hooks and the animation, so a second close is ignored and the window can
    // be opened again while the closing tween is still running.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (needPlay)
        PlayCloseAnim();
    else
        OnClose();
}

// Keeps the tween as the current one and calls the given method when it completes. It uses
// unscaled time, so windows still animate while game time is stopped.
void BaseWindow::HoldAnim(engine::TweenHandle t, void (BaseWindow::*end)()) {
    unsigned serial = ++animSerial_;
    engine::Ref<BaseWindow> self(this);
    tweener = t.unscaled().boundTo(this).onComplete([self, serial, end] {
        auto* w = self.get();
        if (!w) return;
        (w->*end)();
        // The end method may itself start another animation. If this tween had serial 4 and a new
        // one raised it to 6, the numbers differ and the new handle is kept; only an unchanged
        // serial lets the handle be cleared.
        if (w->animSerial_ == serial) w->tweener = {};
    });
}

void BaseWindow::PlayOpenAnim() {
    // Stops a running animation, such as a close interrupted by a reopening, so that its end
    // method does not act on the new state. The serial is raised here as well because not every
    // type starts a tween.
    tweener.kill();
    tweener = {};
    ++animSerial_;
    auto* info = windowInfo();
    // A missing info forces None, so the Position case below can read info without a check.
    OpenAnimType type = info ? info->openAnimType : OpenAnimType::None;
    float time = info ? info->animTime : 0.3f;
    auto* obj = object();
    auto& tr = obj->transform();
    auto* group = canvasGroup.get();
    switch (type) {
    case OpenAnimType::Position:
        tr.setLocalPosition(info->defaultPos);
        HoldAnim(engine::tween::localMoveTo(obj, info->openPos, time), &BaseWindow::OnOpen);
        return;
    case OpenAnimType::Scale:
        tr.setLocalScale(glm::vec3(0.0f));
        HoldAnim(engine::tween::scaleTo(obj, 1.0f, time), &BaseWindow::OnOpen);
        return;
    case OpenAnimType::Alpha:
        if (group) group->alpha = 0.0f;
        HoldAnim(engine::tween::fadeTo(group, 1.0f, time), &BaseWindow::OnOpen);
        return;
    case OpenAnimType::ScaleAndAlpha:
        if (group) group->alpha = 0.0f;
        tr.setLocalScale(glm::vec3(0.0f));
        HoldAnim(engine::tween::scaleTo(obj, 1.0f, time), &BaseWindow::OnOpen);
        // The fade runs beside the scale for the same time and has no completion callback;
        // OnOpen() is called once, by the scale tween.
        engine::tween::fadeTo(group, 1.0f, time).unscaled().boundTo(this);
        return;
    case OpenAnimType::Custom:
        engine::logError("未实现");
        OnOpen();
        return;
    case OpenAnimType::None: break;
    }
    OnOpen();
}

void BaseWindow::PlayCloseAnim() {
    tweener.kill();
    tweener = {};
    ++animSerial_;
    auto* info = windowInfo();
    OpenAnimType type = info ? info->closeAnimType : OpenAnimType::None;
    float time = info ? info->animTime : 0.3f;
    auto* obj = object();
    auto* group = canvasGroup.get();
    switch (type) {
    case OpenAnimType::Position:
        // The move starts from the open position even if an opening move was cut short halfway.
        obj->transform().setLocalPosition(info->openPos);
        HoldAnim(engine::tween::localMoveTo(obj, info->defaultPos, time), &BaseWindow::OnClose);
        return;
    case OpenAnimType::Scale: HoldAnim(engine::tween::scaleTo(obj, 0.0f, time), &BaseWindow::OnClose); return;
    case OpenAnimType::Alpha: HoldAnim(engine::tween::fadeTo(group, 0.0f, time), &BaseWindow::OnClose); return;
    case OpenAnimType::ScaleAndAlpha:
        HoldAnim(engine::tween::scaleTo(obj, 0.0f, time), &BaseWindow::OnClose);
        engine::tween::fadeTo(group, 0.0f, time).unscaled().boundTo(this);
        return;
    case OpenAnimType::Custom:
        engine::logError("未实现");
        OnClose();
        return;
    case OpenAnimType::None: break;
    }
    // With no animation the window is hidden within the same call.
    OnClose();
}

}  // namespace game
