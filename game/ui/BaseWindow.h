#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/WindowInfo.h"

namespace game {

class MaskItemView;
class WindowMgr;

// The component on every window's root and the base of every window class. It runs the open and close
// sequence with its animation, borrows a dim mask while open, and builds the area outside the content that
// closes the window on a tap. Windows are created once, hidden and shown again, never destroyed.
//
// Open:  OnPreOpen -> InitMsg -> active -> open animation -> OnOpen
// Close: ClearMsg -> OnPreClose -> close animation -> OnClose (base: release the mask, hide)
// A new open or close kills the running animation without its end step, so an interrupted open never reaches
// OnOpen and an interrupted close never reaches OnClose.
class BaseWindow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> emptyClose;  // the tap-outside area, or none
    MaskItemView* mask = nullptr;                 // borrowed from the manager's pool while open
    bool hasOpen = false;                         // set at the start of opening, cleared at the start of closing
    engine::TweenHandle tweener;                  // the running open or close animation (the one whose end counts)
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    void fields(engine::FieldVisitor& v) override;
    void onCreate() override;

    // The WindowInfo next to the window, looked up once it is found.
    WindowInfo* windowInfo();
    // The window's class name, its key in the manager.
    std::string windowName() const { return std::string(typeName()); }

    // Closes this window through the manager by its class name.
    virtual void CloseWindow();

protected:
    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    // Base: releases the mask and hides the window. Overrides call it.
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}

private:
    friend class WindowMgr;

    // The creation step (tap-outside area, InitCtrl, canvas group); runs once, from the creation hook or, for
    // a template whose root starts hidden, from the manager right after the copy is made.
    void EnsureCreated();
    void CreateEmptyClose();
    void DoOpen();
    void DoClose(bool needPlay);
    void PlayOpenAnim();
    void PlayCloseAnim();
    // Holds `t` as the animation whose end runs `end` and then clears the hold (unless a newer one took it).
    void HoldAnim(engine::TweenHandle t, void (BaseWindow::*end)());

    engine::Ref<WindowInfo> m_windowInfo;
    bool created_ = false;
    unsigned animSerial_ = 0;
};

}  // namespace game
