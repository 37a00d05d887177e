#pragma once

#include "game/core/Send.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

// The player's switches: sound effects, music and vibration, each an icon button that flips it; the current
// language with a button that opens the language list; a close button. The purchase-restore button stays
// hidden (purchases come back by themselves when the store starts).
class SettingWindow : public BaseWindowWrapper<SettingWindow> {
    STRATA_COMPONENT(SettingWindow)
public:
    static constexpr float kWidth = 500.0f;
    static constexpr float kHeight = 440.0f;

    engine::ui::Button* btnClose = nullptr;
    engine::ui::Button* btnSound = nullptr;
    engine::ui::Image* imgSound = nullptr;
    engine::ui::Button* btnMusic = nullptr;
    engine::ui::Image* imgMusic = nullptr;
    engine::ui::Button* btnVibrate = nullptr;
    engine::ui::Image* imgVibrate = nullptr;
    engine::ui::Button* btnLanguage = nullptr;
    engine::ui::Text* txtBtnLanguage = nullptr;
    engine::ui::RectTransform* BGRT = nullptr;
    engine::ui::Button* btnRestore = nullptr;

    void OnSoundClick();
    void OnMusicClick();
    void OnVibrateClick();
    void OnLanguageClick();
    void OnCloseClick();
    void OnRestoreClick();

protected:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void RefreshLanguage();
    void RefreshIcons();
    void OnLangChange(const Args& args);
};

}  // namespace game
