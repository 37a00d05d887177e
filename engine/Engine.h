#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"
#include "engine/resources/Assets.h"
#include "engine/services/Services.h"
#include "engine/time/FrameClock.h"
#include "engine/time/WallClock.h"
#include "engine/tween/Tween.h"

namespace engine {

class RoutineRunner;
class AnimationSystem;
class NavSystem;
namespace ui {
class EventSystem;
}
namespace physics {
class PhysicsWorld;
}
namespace render {
class SceneRenderer;
}

// Holds every platform service for one run of the game. The game's static facades reach it through
// Engine::current(); a test builds a fresh one per case, so nothing of the platform survives between runs.
class Engine {
public:
    struct Options {
        std::string assetsRoot;
        // Preferences file; empty keeps them in memory.
        std::string prefsPath;
        std::unique_ptr<WallClock> wallClock;  // null: the system clock
        uint64_t seed = 0x5EEDu;
    };

    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    // False when the preferences file is held by another process (nothing else works then).
    bool ok() const { return prefs_ != nullptr; }

    FrameClock& clock() { return clock_; }
    WallClock& wallClock() { return *wallClock_; }
    Prefs& prefs() { return *prefs_; }
    Assets& assets() { return assets_; }
    Scene& scene() { return *scene_; }
    Random& random() { return random_; }
    AudioDevice& audio() { return *audio_; }
    void setAudioDevice(std::unique_ptr<AudioDevice> device) {
        if (device) audio_ = std::move(device);
    }
    Device& device() { return device_; }
    // The outside services, simulated on this machine.
    Services& services() { return *services_; }
    AnalyticsService& analytics() { return services_->analytics(); }
    input::Input& input() { return input_; }
    ui::EventSystem& ui() { return *ui_; }
    Tweens& tweens() { return tweens_; }
    physics::PhysicsWorld& physics() { return *physics_; }
    render::SceneRenderer& sceneRenderer() { return *sceneRenderer_; }
    AnimationSystem& animation() { return *animation_; }
    NavSystem& nav() { return *nav_; }

    // One frame: clock, first-frame hooks, physics, interface and collider clicks, frame steps, routines, tweens,
    // animators, emitters and nav walkers, late steps, visibility, layout, end of frame (frees destroyed objects,
    // commits the preferences). Nothing advances while in the background.
    void frame(double rawDelta);
    // Minimised or hidden: the phone's background. Leaving runs onFocus(false), onPause(true) and commits;
    // returning runs onPause(false), onFocus(true).
    void setBackground(bool background);
    bool background() const { return background_; }
    // The quit path: onQuit hooks, then a durable commit. Idempotent.
    void quit();
    bool quitting() const { return quit_; }

    void addRunner(RoutineRunner* runner);

private:
    FrameClock clock_;
    std::unique_ptr<WallClock> wallClock_;
    std::unique_ptr<Prefs> prefs_;
    Assets assets_;
    Random random_;
    std::unique_ptr<AudioDevice> audio_;
    Device device_;
    std::unique_ptr<Services> services_;  // after the clock and the device: it reads both
    std::unique_ptr<Scene> scene_;
    input::Input input_;
    std::unique_ptr<ui::EventSystem> ui_;  // after the scene: it refers to it
    std::unique_ptr<physics::PhysicsWorld> physics_;
    std::unique_ptr<render::SceneRenderer> sceneRenderer_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<NavSystem> nav_;
    std::vector<Ref<RoutineRunner>> runners_;
    Tweens tweens_;
    bool background_ = false;
    bool quit_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
