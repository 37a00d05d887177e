#pragma once

#include <string>
#include <vector>

#include "game/ui/BaseWindowWrapper.h"
#include "tests/game/core/TempAssets.h"
#include "tests/support/GameFixture.h"

namespace window_test {

// What the probe windows did, in order: "<Class>.<step>".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> events;
    return events;
}

// A window that writes each life-cycle step to the journal.
template <class T>
class ProbeWindowBase : public game::BaseWindowWrapper<T> {
public:
    int initCtrlCount = 0;

protected:
    void note(const char* step) { journal().push_back(std::string(this->typeName()) + "." + step); }
    void InitCtrl() override {
        ++initCtrlCount;
        note("InitCtrl");
    }
    void OnPreOpen() override { note("PreOpen"); }
    void InitMsg() override { note("InitMsg"); }
    void OnOpen() override { note("Open"); }
    void ClearMsg() override { note("ClearMsg"); }
    void OnPreClose() override { note("PreClose"); }
    void OnClose() override {
        note("Close");
        game::BaseWindow::OnClose();
    }
};

#define WINDOW_TEST_PROBE(Name) \
    class Name : public ProbeWindowBase<Name> { \
        STRATA_COMPONENT(Name) \
    };

WINDOW_TEST_PROBE(ProbeWinA)
WINDOW_TEST_PROBE(ProbeWinB)
WINDOW_TEST_PROBE(ProbeWinC)
WINDOW_TEST_PROBE(ProbeWinD)
// Registered but never given a template.
WINDOW_TEST_PROBE(ProbeWinMissing)

// The settings written into a probe window's template.
struct Settings {
    std::string windowType = "Normal";
    std::string openAnim = "None";
    std::string closeAnim = "None";
    float animTime = 0.3f;
    bool closeOnEmpty = false;
    bool mask = false;
    int group = 0;
    std::string defaultPos = "[0, -600, 0]";
    std::string openPos = "[0, 20, 0]";
};

// The assets folder must exist before the fixture's engine is built on it.
struct AssetsHolder {
    core_test::TempAssets assets;
};

// A fresh game on a throw-away assets folder holding the shared mask and tap-outside templates; tests add the
// window templates they need. Time runs at scale 0 throughout: window animations must not depend on it.
class WindowFixture : protected AssetsHolder, public testing_support::GameFixture {
protected:
    WindowFixture() : GameFixture(assets.dir()) {}

    void SetUp() override {
        GameFixture::SetUp();
        journal().clear();
        assets.writeTemplate("ui/Prefab/WindowMask",
                             R"({"name": "WindowMask", "components": [
                                 {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                 {"type": "Image"}]})");
        assets.writeTemplate("ui/Prefab/WindowClose",
                             R"({"name": "WindowClose", "components": [
                                 {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                 {"type": "Image", "fields": {"color": [0, 0, 0, 0]}},
                                 {"type": "Button"}]})");
        eng->clock().setTimeScale(0.0f);
    }

    void TearDown() override {
        journal().clear();
        GameFixture::TearDown();
    }

    // "ui/Win_<cls>": a full-screen root with the class, its settings and a small content panel in the
    // bottom-left corner (so the middle of the screen is "outside the content").
    void writeWindow(const std::string& cls, const Settings& s, const std::string& extraChildren = "") {
        std::string info = R"({"windowType": ")" + s.windowType + R"(", "openAnimType": ")" + s.openAnim +
                           R"(", "closeAnimType": ")" + s.closeAnim + R"(", "animTime": )" +
                           std::to_string(s.animTime) + R"(, "closeOnEmpty": )" + (s.closeOnEmpty ? "true" : "false") +
                           R"(, "mask": )" + (s.mask ? "true" : "false") + R"(, "group": )" + std::to_string(s.group) +
                           R"(, "defaultPos": )" + s.defaultPos + R"(, "openPos": )" + s.openPos + "}";
        std::string children = R"({"name": "Root", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                     "anchoredPosition": [10, 10], "sizeDelta": [100, 100]}},
                {"type": "Image"}])";
        children += extraChildren.empty() ? "}" : R"(, "children": [)" + extraChildren + "]}";
        assets.writeTemplate("ui/Win_" + cls, R"({"name": "Win_)" + cls + R"(", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": ")" + cls + R"("},
                {"type": "WindowInfo", "fields": )" +
                                                  info + R"(}],
            "children": [)" + children + "]}");
    }

    // Enough frames for any 0.3 s animation to end, whatever the time scale.
    void settle() { frames(40); }

    game::WindowMgr& mgr() { return game::WindowMgr::Instance(); }
    std::vector<std::string>& events() { return journal(); }
};

}  // namespace window_test
