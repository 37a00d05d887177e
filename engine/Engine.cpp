/*
 * Builds the platform systems, runs them through one fixed order each frame and takes them down
 * again. The systems share the scene and the input, so each step of a frame sees what the steps
 * before it left there. The engine built last is the one the static accessors hand out. Background
 * and quit are two flags that frame() reads: the first leaves only service ticks, end-of-frame
 * work and the preferences commit running, the second stops everything.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/path/NavSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/SceneRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// Each engine saves the previous value and puts it back when destroyed, so nested engines must go
// in reverse order of construction.
Engine* g_current = nullptr;
}

Engine::Engine(Options options)
    : wallClock_(options.wallClock ? std::move(options.wallClock) : std::make_unique<SystemWallClock>()),
      prefs_(options.prefsPath.empty() ? Prefs::inMemory() : Prefs::openFile(options.prefsPath)),
      assets_(options.assetsRoot),
      random_(options.seed),
      audio_(std::make_unique<NullAudioDevice>()),
      services_(std::make_unique<Services>(*wallClock_, device_)),
      previous_(g_current) {
    device_.setSystemLanguage(Device::languageFromEnvironment());
    // Lines logged during construction would otherwise carry the last frame number of an earlier
    // engine.
    Log::instance().setFrame(0);
    // Set before the systems are built, so Engine::current() already answers with this engine
    // inside their constructors.
    g_current = this;
    scene_ = std::make_unique<Scene>();
    ui_ = std::make_unique<ui::EventSystem>(*scene_, input_);
    physics_ = std::make_unique<physics::PhysicsWorld>();
    sceneRenderer_ = std::make_unique<render::SceneRenderer>(*scene_);
    animation_ = std::make_unique<AnimationSystem>();
    nav_ = std::make_unique<NavSystem>();
}

Engine::~Engine() {
    ui_.reset();
    scene_.reset();  // components unregister from the systems below while they still exist
    animation_.reset();
    nav_.reset();
    sceneRenderer_.reset();
    physics_.reset();
    // Null when the preferences file could not be opened.
    if (prefs_) prefs_->commit();
    g_current = previous_;
}

// Needs a living engine, as the pointer is not tested; currentOrNull() is for code that may run
// without one.
Engine& Engine::current() { return *g_current; }
Engine* Engine::currentOrNull() { return g_current; }

// There is no check for duplicates: a runner added twice is pumped twice a frame.
void Engine::addRunner(RoutineRunner* runner) { runners_.push_back(Ref<RoutineRunner>(runner)); }

void Engine::frame(double rawDelta) {
    if (quit_) return;
    if (!background_) {
        input_.beginFrame();  // input: freeze the queued pointer events
        clock_.step(rawDelta);
        Log::instance().setFrame(clock_.frame());
        services_->pump(clock_.frame());  // due service callbacks and native messages
        services_->advance(clock_.unscaledDelta());
        scene_->runFirstFrame();
        physics_->step(clock_.delta());  // physics
        ui_->dispatch();                 // input dispatch: interface pointer events, then collider clicks
        physics_->dispatchClicks(*scene_, input_, ui_->isPointerOverUI());
        scene_->runFrame(clock_.delta());
        // The count is taken first, so a runner added by a routine waits for the next frame: with
        // 3 runners, a fourth added during the loop is not pumped yet. Indexing stays valid when
        // that addition reallocates the vector, which iterators would not.
        size_t count = runners_.size();
        for (size_t i = 0; i < count && i < runners_.size(); ++i) {
            auto* r = runners_[i].get();
            if (r && r->activeAndEnabled()) Scene::guarded("routines", [r] { r->pump(); });
        }
        tweens_.advance(clock_.delta(), clock_.unscaledDelta());
        animation_->advance(clock_.delta());  // animators and emitters
        nav_->advance(clock_.delta());        // then nav walkers
        scene_->runLateFrame(clock_.delta());
        sceneRenderer_->updateVisibility();  // visibility
        ui_->layout();                       // layout: grids and scroll clamps
    }
    services_->tick(background_);
    scene_->endOfFrame();
    // Dead entries are removed here and not in the loop above, where erasing would shift the
    // indices.
    runners_.erase(
        std::remove_if(runners_.begin(), runners_.end(), [](const Ref<RoutineRunner>& r) { return !r.get(); }),
        runners_.end());
    if (prefs_) prefs_->commit();
}

void Engine::setBackground(bool background) {
    if (background == background_ || quit_) return;
    if (background) {
        input_.pushCancel();  // a pointer held while leaving must not stay down
        scene_->broadcastFocus(false);
        scene_->broadcastPause(true);
        // Set after the leaving hooks and cleared before the returning ones, so background() reads
        // false in both.
        background_ = true;
        if (prefs_) prefs_->commit();
    } else {
        background_ = false;
        scene_->broadcastPause(false);
        scene_->broadcastFocus(true);
    }
}

void Engine::quit() {
    if (quit_) return;
    logInfo("[engine] quit");
    scene_->broadcastQuit();
    // From here frame() and setBackground() return at once, so the flush cannot be left to a later
    // frame's commit.
    quit_ = true;
    if (prefs_) prefs_->flush();
}

}  // namespace engine
