#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/text/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/ui/BaseWindowWrapper.h"

namespace game {

// The toast: a short message that closes by itself, the one way the game says why an action was refused.
// It stays 1.5 s (scaled game time), then plays its closing fade and closes 0.5 s later. A tap on it skips the
// rest of the 1.5 s. A new toast while one is showing (or closing) only replaces the text.
class MsgTipWindow : public BaseWindowWrapper<MsgTipWindow> {
    STRATA_COMPONENT(MsgTipWindow)
public:
    // Every toast text of this game, in order, as shown (kept even when the window cannot be built).
    struct Record : Singleton<Record> {
        std::vector<std::string> shown;
    };

    // The record of the toasts shown. It stands where the window wrapper's Instance would: the toast itself is
    // reached through ShowTip, and Window() gives the window.
    static Record& Instance() { return Record::Instance(); }
    // The toast window of this game, created on first use; null when its template cannot be loaded.
    static MsgTipWindow* Window();

    // Shows the localised `titleStr` with `objs` filled into its placeholders.
    static void ShowTip(const std::string& titleStr) { ShowTip(titleStr, std::span<const engine::text::Arg>{}); }
    static void ShowTip(const std::string& titleStr, std::span<const engine::text::Arg> objs);
    static void ShowTip(const std::string& titleStr, std::initializer_list<engine::text::Arg> objs) {
        ShowTip(titleStr, std::span<const engine::text::Arg>(objs.begin(), objs.size()));
    }

    engine::ui::Text* txtTitle = nullptr;
    engine::SceneObject* imgBG = nullptr;  // the toast's panel; its fade is the closing animation
    engine::ui::Button* btnClose = nullptr;

    float curTime = 0.0f;           // seconds shown so far (scaled game time)
    float closeTime = 1.5f;         // seconds before the closing starts
    float closeDelay = 0.5f;        // length of the closing animation, after which the window closes
    engine::RoutineHandle coDelay;  // the running close routine, or none

    bool Closing() const { return coDelay && !coDelay->done; }
    void OnCloseClick();

    void onFrame(float dt) override;

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;

private:
    // The panel's two animation states: shown (the default) and the "Close" fade.
    void RestartAnim();
    void PlayCloseAnim();
    engine::Routine CoCloseDelay();
    void StopCloseDelay();

    engine::ui::CanvasGroup* bgGroup_ = nullptr;
    engine::RoutineRunner* runner_ = nullptr;
    engine::TweenHandle anim_;
};

}  // namespace game
