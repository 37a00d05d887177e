// The shipped interface on tall and wide screens: the currency bar and the HUD's top panel clear the notch band
// of a tall screen whose system does not lay the notch out itself, and on a wide screen every window fits the
// screen.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameApp.h"
#include "game/core/GameStateMgr.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/ShippedGame.h"

namespace {

using game::WindowMgr;

struct Screen {
    int w, h, api;
};

class SafeAreaTest : public ::testing::Test {
protected:
    void start(Screen s) {
        app = testing_support::makeShippedGame(5);
        auto& device = app->engine().device();
        device.screenWidth = s.w;
        device.screenHeight = s.h;
        device.apiLevel = s.api;
        for (int i = 0; i < 120 && game::GameStateMgr::Instance().curState != game::GameState::Main; ++i)
            app->frame(1.0 / 60.0);
        ASSERT_EQ(game::GameStateMgr::Instance().curState, game::GameState::Main);
    }
    void TearDown() override { app.reset(); }

    // The rect of the object at `path` under the window `name`, in its canvas's units, and that canvas's size.
    engine::ui::Rect rectOf(const std::string& name, const std::string& path, glm::vec2* canvasSize = nullptr) {
        game::BaseWindow* win = WindowMgr::Instance().GetWindow(name);
        if (!win) {
            ADD_FAILURE() << "no window " << name;
            return {};
        }
        engine::SceneObject* go = path.empty() ? win->object() : win->object()->find(path);
        if (!go || !go->get<engine::ui::RectTransform>()) {
            ADD_FAILURE() << "no rect at " << name << "/" << path;
            return {};
        }
        if (canvasSize) *canvasSize = engine::ui::Canvas::root(go)->size();
        return go->get<engine::ui::RectTransform>()->canvasRect();
    }

    // Every window the interface ships: the window templates' names.
    static std::vector<std::string> windowNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(STRATA_ASSETS_DIR) + "/ui")) {
            const std::string file = entry.path().filename().string();
            if (file.rfind("Win_", 0) == 0 && entry.path().extension() == ".json")
                names.push_back(file.substr(4, file.size() - 4 - 5));
        }
        return names;
    }

    std::unique_ptr<game::GameApp> app;
};

// The notch band: the top of a tall screen the system leaves to the game.
constexpr float kNotchBand = 88.0f;

TEST_F(SafeAreaTest, TopPanelsClearTheNotchOfTallScreensOnOldSystems) {
    struct Case {
        Screen screen;
        bool clearsNotch;  // the top bar sits below the band (else it touches the top as on a plain phone)
    };
    for (const Case& c : {Case{{1080, 2400, 27}, true}, Case{{1080, 2340, 24}, true}, Case{{1080, 2400, 30}, false},
                          Case{{1080, 1920, 27}, false}}) {
        SCOPED_TRACE(std::to_string(c.screen.w) + "x" + std::to_string(c.screen.h) + " API " +
                     std::to_string(c.screen.api));
        start(c.screen);
        glm::vec2 canvas{0.0f};
        const engine::ui::Rect bar = rectOf("TopDataWindow", "Root/up", &canvas);
        const engine::ui::Rect top = rectOf("MainWindow", "Root/Top");
        const engine::ui::Rect flyTarget = rectOf("TopDataWindow", "Root/Pos");
        const float limit = canvas.y - kNotchBand;
        if (c.clearsNotch) {
            EXPECT_LE(bar.max.y, limit + 0.5f);
            EXPECT_LE(top.max.y, limit + 0.5f);
        } else {
            EXPECT_GT(bar.max.y, limit);
        }
        // Whatever moved, the bar stays on screen, the HUD's top panel below it, and the coins fly to the bar.
        EXPECT_GE(bar.min.y, 0.0f);
        EXPECT_LE(bar.max.y, canvas.y + 0.5f);
        EXPECT_LE(top.max.y, bar.min.y + 0.5f);
        EXPECT_GE(flyTarget.center().y, bar.min.y);
        EXPECT_LE(flyTarget.center().y, bar.max.y);
        app.reset();
    }
}

TEST_F(SafeAreaTest, EveryWindowFitsWideAndPlainScreens) {
    for (const Screen& s : {Screen{1536, 2048, 30}, Screen{1200, 1900, 30}, Screen{1080, 1920, 30}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        start(s);
        for (const std::string& name : windowNames()) {
            game::BaseWindow* win = WindowMgr::Instance().GetWindow(name);
            ASSERT_NE(win, nullptr) << name;
            for (size_t i = 0; i < win->object()->childCount(); ++i) {
                engine::SceneObject* panel = win->object()->child(i);
                auto* rt = panel->get<engine::ui::RectTransform>();
                if (!rt) continue;
                const glm::vec2 canvas = engine::ui::Canvas::root(panel)->size();
                const engine::ui::Rect r = rt->canvasRect();
                EXPECT_GE(r.min.x, -0.5f) << name << "/" << panel->name();
                EXPECT_GE(r.min.y, -0.5f) << name << "/" << panel->name();
                EXPECT_LE(r.max.x, canvas.x + 0.5f) << name << "/" << panel->name();
                EXPECT_LE(r.max.y, canvas.y + 0.5f) << name << "/" << panel->name();
            }
        }
        app.reset();
    }
}

}  // namespace
