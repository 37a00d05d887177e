#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Idle loops and moves "Arm"; "Show" grows the object once and reports its end; "Hit" is reached from any state;
// "Fade" drives visibility and alpha; "Twin" carries two events at the same instant.
constexpr const char* kController = R"({
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "loop": true, "length": 1.0,
     "tracks": [{"path": "Arm", "property": "position", "keys": [[0, 0,0,0], [1, 4,0,0]]}],
     "events": [{"time": 0.5, "function": "Half", "argument": "idle"}]},
    {"name": "Show", "length": 1.0,
     "tracks": [{"path": "", "property": "scale", "keys": [[0, 0,0,0], [1, 2,2,2]]}],
     "events": [{"time": 0, "function": "Begin"},
                {"time": 1.0, "function": "AnimCallBackEvent", "argument": "Complete"}]},
    {"name": "Hit", "length": 0.5, "speed": 2},
    {"name": "Fade", "length": 1.0,
     "tracks": [{"path": "Arm", "property": "active", "keys": [[0, 1], [1, 0]]},
                {"path": "Arm/Hand", "property": "euler", "keys": [[0, 0,0,0], [1, 0,90,0]]},
                {"path": "Panel", "property": "alpha", "keys": [[0, 1], [1, 0]]},
                {"path": "Label", "property": "alpha", "keys": [[0, 1], [1, 0]]},
                {"path": "Missing/Part", "property": "position", "keys": [[0, 1,1,1]]}]},
    {"name": "Twin", "length": 1.0,
     "events": [{"time": 0.5, "function": "First"}, {"time": 0.5, "function": "Second"}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Show", "trigger": "Show"},
    {"from": "Show", "to": "Idle", "exitTime": 1.0},
    {"from": "Hit", "to": "Idle", "trigger": "Idle"},
    {"from": "Any", "to": "Hit", "trigger": "Hit"},
    {"from": "Idle", "to": "Fade", "trigger": "Fade"},
    {"from": "Idle", "to": "Twin", "trigger": "Twin"}
  ]
})";

// Records the animation events of its object; `react` runs inside the event.
class EventProbe : public Component {
    STRATA_COMPONENT(EventProbe)
public:
    std::vector<std::string> seen;
    std::function<void(std::string_view)> react;
    void onAnimEvent(std::string_view function, std::string_view argument) override {
        seen.push_back(std::string(function) + (argument.empty() ? "" : ":" + std::string(argument)));
        if (react) react(function);
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<Engine>(Engine::Options{});
        std::string error;
        asset = parseAnimController(kController, &error);
        ASSERT_TRUE(asset) << error;
        root = eng->scene().createObject("Root");
        arm = eng->scene().createObject("Arm", root);
        eng->scene().createObject("Hand", arm);
        probe = root->add<EventProbe>();
        anim = root->add<Animator>();
        anim->setController(asset);
    }
    void TearDown() override { eng.reset(); }

    void frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) eng->frame(dt);
    }
    // Runs frames until the first event is seen; returns the frame count (0: none within `limit`).
    int framesUntilEvent(int limit) {
        for (int i = 1; i <= limit; ++i) {
            eng->frame(0.25);
            if (!probe->seen.empty()) return i;
        }
        return 0;
    }

    std::unique_ptr<Engine> eng;
    std::shared_ptr<const AnimController> asset;
    SceneObject* root = nullptr;
    SceneObject* arm = nullptr;
    EventProbe* probe = nullptr;
    Animator* anim = nullptr;
};

// ---- the controller asset ----

TEST(AnimControllerParse, ReadsStatesTransitionsAndDefaults) {
    std::string error;
    auto c = parseAnimController(kController, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->defaultState, c->stateIndex("Idle"));
    EXPECT_EQ(c->states.size(), 5u);
    EXPECT_EQ(c->stateIndex("Nope"), -1);
    // Each trigger once, in order of first use.
    EXPECT_EQ(c->triggers, (std::vector<std::string>{"Show", "Idle", "Hit", "Fade", "Twin"}));
    const auto& exit = c->transitions[1];
    EXPECT_TRUE(exit.hasExitTime);  // implied by "exitTime"
    EXPECT_EQ(exit.triggerId, -1);
    EXPECT_EQ(c->transitions[3].from, -1);
    EXPECT_EQ(c->transitions[3].triggerId, c->triggerIndex("Hit"));

    // Without a length a state lasts until its last key or event; with neither, one second.
    auto d = parseAnimController(R"({"states": [
        {"name": "A", "tracks": [{"property": "scale", "keys": [[0.8, 1,1,1], [0.2, 0,0,0]]}]},
        {"name": "B", "events": [{"time": 2.5, "function": "F"}]},
        {"name": "C"}]})",
                                 &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->defaultState, 0);
    EXPECT_FLOAT_EQ(d->states[0].length, 0.8f);
    EXPECT_FLOAT_EQ(d->states[0].tracks[0].keys.front().time, 0.2f);  // keys sorted by time
    EXPECT_FLOAT_EQ(d->states[1].length, 2.5f);
    EXPECT_FLOAT_EQ(d->states[2].length, 1.0f);
}

TEST(AnimControllerParse, RejectsMalformedControllersWithAReason) {
    struct Case {
        const char* json;
        const char* reason;  // part of the message
    };
    const Case cases[] = {
        {"{", "not JSON"},
        {R"([1, 2])", "not an object"},
        {R"({"states": []})", "no states"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "unknown default state \"B\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states named \"A\""},
        {R"({"states": [{"loop": true}]})", "no name"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1]]}]}]})",
         "unknown property \"colour\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": [[0, 1]]}]}]})", "x, y, z"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [[0, "1"]]}]}]})", "numbers"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": []}]}]})", "no keys"},
        {R"({"states": [{"name": "A", "length": -1}]})", "negative length"},
        {R"({"states": [{"name": "A", "loop": 1}]})", "\"loop\" is not true or false"},
        {R"({"states": [{"name": "A", "events": [{"time": 0.5}]}]})", "no function"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "T"}]})",
         "unknown state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "trigger": "T"}]})", "unknown state \"\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A"}]})",
         "neither a trigger nor an exit time"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseAnimController(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
}

// ---- triggers ----

// A script of steps: "fire:X", "unfire:X", or "=S" (run one frame, then the state must be S).
struct TriggerCase {
    const char* name;
    std::vector<std::string> steps;
};

class AnimatorTriggers : public AnimatorTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(AnimatorTriggers, LatchUntilATransitionTakesThem) {
    int frame = 0;
    for (const std::string& step : GetParam().steps) {
        if (step.rfind("fire:", 0) == 0) {
            anim->fire(step.substr(5));
        } else if (step.rfind("unfire:", 0) == 0) {
            anim->unfire(step.substr(7));
        } else {
            eng->frame(0.25);
            ++frame;
            ASSERT_EQ(anim->state(), step.substr(1)) << "after frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorTriggers,
    ::testing::Values(
        // Nothing leaves Idle on "Idle": it waits, and takes effect once Hit (which uses it) is current.
        TriggerCase{"WaitsForAStateThatUsesIt", {"fire:Idle", "=Idle", "=Idle", "fire:Hit", "=Hit", "=Idle"}},
        TriggerCase{"UnfireClearsTheLatch", {"fire:Idle", "=Idle", "unfire:Idle", "fire:Hit", "=Hit", "=Hit", "=Hit"}},
        // Taken once: back in Idle after the exit time, Show does not replay.
        TriggerCase{"ATransitionConsumesIt", {"fire:Show", "=Show", "=Show", "=Show", "=Show", "=Idle", "=Idle"}},
        // Both set: one transition per update, in the list's order, the second on the next update.
        TriggerCase{"OneTransitionPerUpdate", {"fire:Hit", "fire:Show", "=Show", "=Hit"}},
        // "Any" includes the current state: re-firing Hit re-enters it and uses the trigger up.
        TriggerCase{"AnyStateIncludesTheCurrentOne",
                    {"fire:Hit", "=Hit", "fire:Hit", "=Hit", "fire:Idle", "=Idle", "=Idle"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ExitTimeLeavesAfterTheClampedEndAndCarriesNoTime) {
    anim->fire("Show");
    struct Step {
        const char* state;
        float time;
        float scale;
    };
    // Show lasts 1 s and clamps there; the exit at 1.0 is seen by the update after it was reached.
    const Step steps[] = {{"Show", 0.25f, 0.5f}, {"Show", 0.5f, 1.0f},  {"Show", 0.75f, 1.5f},
                          {"Show", 1.0f, 2.0f},  {"Idle", 0.25f, 2.0f}, {"Idle", 0.5f, 2.0f}};
    int frame = 0;
    for (const Step& s : steps) {
        eng->frame(0.25);
        ++frame;
        EXPECT_EQ(anim->state(), s.state) << frame;
        EXPECT_FLOAT_EQ(anim->time(), s.time) << frame;
        EXPECT_FLOAT_EQ(root->transform().localScale().x, s.scale) << frame;
    }
    // "Begin" on entering at 0, the end event once although Show sat at its end; then Idle's half-way event.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"Begin", "AnimCallBackEvent:Complete", "Half:idle"}));
}

// ---- enable, disable, speed ----

TEST_F(AnimatorTest, EnablingRestartsAtTheDefaultStateWithTriggersCleared) {
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"component", [this](bool on) { anim->setEnabled(on); }},
        {"object", [this](bool on) { root->setActive(on); }},
        {"parent",
         [this](bool on) {
             // Activation from above: the animator's object keeps its own flag.
             if (!root->parent()) root->setParent(eng->scene().createObject("Holder"), false);
             root->parent()->setActive(on);
         }},
    };
    for (const Case& c : cases) {
        anim->restart();
        anim->fire("Show");
        frames(2);
        ASSERT_EQ(anim->state(), "Show") << c.name;
        anim->fire("Idle");  // latched: Show has no transition on it
        ASSERT_TRUE(anim->isSet("Idle"));
        c.set(false);
        c.set(true);
        EXPECT_EQ(anim->state(), "Idle") << c.name;
        EXPECT_EQ(anim->time(), 0.0f) << c.name;
        EXPECT_FALSE(anim->isSet("Idle")) << c.name;
        // The cleared trigger does not bring Hit straight back to Idle.
        anim->fire("Hit");
        frames(2);
        EXPECT_EQ(anim->state(), "Hit") << c.name;
    }
}

TEST_F(AnimatorTest, DisablingFreezesTimePoseAndEvents) {
    frames(1);
    ASSERT_FLOAT_EQ(anim->time(), 0.25f);
    anim->setEnabled(false);
    frames(8);
    EXPECT_FLOAT_EQ(anim->time(), 0.25f);
    EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 1.0f);
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_EQ(eng->animation().count(), 0u);
}

TEST_F(AnimatorTest, SpeedScalesTimeAndAppliesAtOnce) {
    struct Case {
        float speed;
        float timeScale;
        const char* state;  // "Hit" runs at twice its speed
        float expected;     // time after one 0.25 s frame
    };
    const Case cases[] = {{1.0f, 1.0f, "Idle", 0.25f}, {0.5f, 1.0f, "Idle", 0.125f}, {0.0f, 1.0f, "Idle", 0.0f},
                          {-1.0f, 1.0f, "Idle", 0.0f}, {2.0f, 0.5f, "Idle", 0.25f},  {1.0f, 1.0f, "Hit", 0.5f},
                          {0.5f, 1.0f, "Hit", 0.25f}};
    for (const Case& c : cases) {
        anim->restart();
        anim->scrub(c.state, 0.0f);
        frames(1);  // a scrubbed update does not advance
        anim->speed = c.speed;
        eng->clock().setTimeScale(c.timeScale);
        frames(1);
        EXPECT_FLOAT_EQ(anim->time(), c.expected) << c.state << " speed " << c.speed << " scale " << c.timeScale;
        eng->clock().setTimeScale(1.0f);
    }
    // A change in flight keeps the time reached.
    anim->speed = 1.0f;
    anim->restart();
    frames(1);
    anim->speed = 2.0f;
    frames(1);
    EXPECT_FLOAT_EQ(anim->time(), 0.75f);
    EXPECT_EQ(anim->state(), "Idle");
}

// ---- scrub ----

TEST_F(AnimatorTest, ScrubSetsTheExactTimeAndPoseWithoutAdvancingThatFrame) {
    anim->scrub("Show", 0.5f);
    EXPECT_EQ(anim->state(), "Show");
    EXPECT_FLOAT_EQ(anim->time(), 0.5f);
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 1.0f);  // shown at once
    frames(1);
    EXPECT_FLOAT_EQ(anim->time(), 0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(anim->time(), 0.75f);
    // Past the end it stops at the length.
    anim->scrub("Show", 5.0f);
    EXPECT_FLOAT_EQ(anim->time(), 1.0f);
    anim->scrub("Show", -1.0f);
    EXPECT_FLOAT_EQ(anim->time(), 0.0f);
}

TEST_F(AnimatorTest, ScrubOnAnInactiveAnimatorLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {{"disabled", [this](bool on) { anim->setEnabled(on); }},
                          {"inactive object", [this](bool on) { root->setActive(on); }}};
    for (const Case& c : cases) {
        anim->restart();
        frames(1);
        c.set(false);
        anim->scrub("Show", 0.5f);
        EXPECT_EQ(anim->state(), "Idle") << c.name;
        EXPECT_FLOAT_EQ(anim->time(), 0.25f) << c.name;
        c.set(true);
        frames(1);
        EXPECT_EQ(anim->state(), "Idle") << c.name;
        EXPECT_FLOAT_EQ(anim->time(), 0.25f) << c.name;  // restarted, then one ordinary update
    }
}

// ---- events ----

TEST_F(AnimatorTest, EventsFireWhenTheTimeCrossesThemLoopsIncluded) {
    struct Case {
        float speed;  // Idle loops each second; its event sits at 0.5
        int frames;
        int expected;
    };
    // 0.25 s steps land on 0.5 exactly: once per loop. 0.75 s steps cross the wrap between updates.
    // 2.5 s steps wrap twice in one update and run the event on each pass.
    const Case cases[] = {{1.0f, 1, 0}, {1.0f, 2, 1}, {1.0f, 5, 1}, {1.0f, 6, 2}, {1.0f, 12, 3},
                          {3.0f, 1, 1}, {3.0f, 2, 2}, {3.0f, 3, 2}, {3.0f, 4, 3}, {10.0f, 1, 3}};
    for (const Case& c : cases) {
        anim->restart();
        anim->speed = c.speed;
        probe->seen.clear();
        frames(c.frames);
        EXPECT_EQ(static_cast<int>(probe->seen.size()), c.expected) << "speed " << c.speed << " frames " << c.frames;
        for (const auto& s : probe->seen) EXPECT_EQ(s, "Half:idle");
    }
}

TEST_F(AnimatorTest, EventsGoToEveryEnabledComponentOfTheObject) {
    auto* second = root->add<EventProbe>();
    auto* off = root->add<EventProbe>();
    off->setEnabled(false);
    auto* child = arm->add<EventProbe>();
    EXPECT_EQ(framesUntilEvent(4), 2);
    EXPECT_EQ(second->seen, (std::vector<std::string>{"Half:idle"}));
    EXPECT_TRUE(off->seen.empty());
    EXPECT_TRUE(child->seen.empty());  // children are not the animator's object
}

TEST_F(AnimatorTest, AHandlerThatStopsTheAnimatorEndsTheRestOfTheUpdate) {
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {{"object hidden", [this](bool on) { root->setActive(on); }},
                          {"animator disabled", [this](bool on) { anim->setEnabled(on); }}};
    auto* later = root->add<EventProbe>();  // after the animator, so it would be next
    for (const Case& c : cases) {
        probe->seen.clear();
        later->seen.clear();
        anim->fire("Twin");
        probe->react = [&c](std::string_view fn) {
            if (fn == "First") c.set(false);
        };
        frames(2);
        // "First" reached the first probe; nothing after it in this update: neither the next component nor "Second".
        EXPECT_EQ(probe->seen, (std::vector<std::string>{"First"})) << c.name;
        EXPECT_TRUE(later->seen.empty()) << c.name;
        EXPECT_FALSE(anim->activeAndEnabled()) << c.name;
        // On again it starts over from Idle.
        probe->react = nullptr;
        c.set(true);
        EXPECT_EQ(anim->state(), "Idle") << c.name;
        frames(2);
        EXPECT_EQ(probe->seen, (std::vector<std::string>{"First", "Half:idle"})) << c.name;
        EXPECT_EQ(later->seen, (std::vector<std::string>{"Half:idle"})) << c.name;
    }
}

TEST_F(AnimatorTest, AHandlerThatDestroysTheObjectEndsTheAnimator) {
    anim->fire("Twin");
    // The probe goes with its object at the end of the frame: what it received is kept outside it.
    std::vector<std::string> seen;
    probe->react = [this, &seen](std::string_view function) {
        seen.emplace_back(function);
        eng->scene().destroy(root);
    };
    frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"First"}));
    frames(2);
    EXPECT_EQ(eng->animation().count(), 0u);
}

TEST_F(AnimatorTest, StateChangesInsideAnEventApplyAtTheNextUpdate) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* stateAfterEvent;
        const char* stateNextUpdate;
        float timeNextUpdate;
    };
    const Case cases[] = {
        {"fire", [this] { anim->fire("Show"); }, "Idle", "Show", 0.25f},
        {"scrub", [this] { anim->scrub("Show", 0.75f); }, "Idle", "Show", 0.75f},  // and it does not advance
        {"restart", [this] { anim->restart(); }, "Idle", "Idle", 0.25f},
    };
    for (const Case& c : cases) {
        anim->restart();
        probe->seen.clear();
        bool acted = false;
        probe->react = [&](std::string_view) {
            if (!acted) c.act();
            acted = true;
        };
        frames(2);
        ASSERT_EQ(probe->seen.size(), 1u) << c.name;
        EXPECT_EQ(anim->state(), c.stateAfterEvent) << c.name;
        EXPECT_FLOAT_EQ(anim->time(), 0.5f) << c.name;
        frames(1);
        EXPECT_EQ(anim->state(), c.stateNextUpdate) << c.name;
        EXPECT_FLOAT_EQ(anim->time(), c.timeNextUpdate) << c.name;
        probe->react = nullptr;
    }
}

TEST_F(AnimatorTest, AnAnimatorEnabledDuringThePassStartsOnTheNextPass) {
    auto* other = eng->scene().createObject("Other");
    auto* late = other->add<Animator>();
    late->setController(asset);
    late->setEnabled(false);
    probe->react = [late](std::string_view) { late->setEnabled(true); };
    frames(2);
    EXPECT_FLOAT_EQ(late->time(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(late->time(), 0.25f);
}

// ---- names ----

TEST_F(AnimatorTest, UnknownNamesDoNothingAndWarnOncePerName) {
    LogCapture logs;
    frames(1);
    for (int i = 0; i < 3; ++i) {
        anim->fire("Jump");
        anim->unfire("Jump");
        anim->scrub("Flying", 0.5f);
    }
    anim->fire("Dive");
    frames(1);
    EXPECT_EQ(anim->state(), "Idle");
    EXPECT_FLOAT_EQ(anim->time(), 0.5f);
    EXPECT_EQ(logs.count("unknown trigger \"Jump\""), 1);
    EXPECT_EQ(logs.count("unknown trigger \"Dive\""), 1);
    EXPECT_EQ(logs.count("unknown state \"Flying\""), 1);
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "[engine] Animator on Root: unknown state \"Flying\""));
}

// ---- tracks ----

TEST_F(AnimatorTest, TracksDriveTransformsVisibilityAndAlpha) {
    auto* hand = arm->find("Hand");
    auto* panel = eng->scene().createObject("Panel", root);
    auto* group = panel->add<ui::CanvasGroup>();
    auto* panelImage = panel->add<ui::Image>();  // the group wins over the graphic
    auto* label = eng->scene().createObject("Label", root);
    auto* labelImage = label->add<ui::Image>();

    anim->restart();  // looks the new targets up
    anim->fire("Fade");
    struct Step {
        bool armActive;
        float handY;
        float alpha;
    };
    // "active" interpolates 1 to 0 over the second and shows above 0.5.
    const Step steps[] = {{true, 22.5f, 0.75f}, {false, 45.0f, 0.5f}, {false, 67.5f, 0.25f}, {false, 90.0f, 0.0f}};
    for (const Step& s : steps) {
        eng->frame(0.25);
        EXPECT_EQ(arm->selfActive(), s.armActive) << anim->time();
        EXPECT_FLOAT_EQ(hand->transform().localEuler().y, s.handY) << anim->time();  // inactive targets too
        EXPECT_FLOAT_EQ(group->alpha, s.alpha) << anim->time();
        EXPECT_FLOAT_EQ(labelImage->color.a, s.alpha) << anim->time();
    }
    EXPECT_FLOAT_EQ(panelImage->color.a, 1.0f);

    // Restarting looks the paths up again: the part that now exists is placed.
    eng->scene().createObject("Part", eng->scene().createObject("Missing", root));
    anim->restart();
    anim->fire("Fade");
    frames(1);
    EXPECT_FLOAT_EQ(root->find("Missing/Part")->transform().localPosition().y, 1.0f);
}

TEST_F(AnimatorTest, AMissingTrackTargetWarnsOncePerPathAndTheRestStillPlay) {
    LogCapture logs;
    auto* other = eng->scene().createObject("Other");
    auto* a = other->add<Animator>();
    eng->scene().createObject("Arm", other);
    a->setController(asset);
    a->restart();
    a->restart();
    // "Arm" serves two states and exists; the others are missing, each told once however often it is looked up.
    EXPECT_EQ(logs.count("no object \"Arm\""), 0);
    for (const char* path : {"Arm/Hand", "Panel", "Label", "Missing/Part"})
        EXPECT_EQ(logs.count(std::string("no object \"") + path + "\""), 1) << path;
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "[engine] Animator on Other: no object \"Panel\""));
    a->fire("Fade");
    frames(2);
    EXPECT_FALSE(other->find("Arm")->selfActive());
}

TEST_F(AnimatorTest, LoopingPoseWrapsAndInterpolates) {
    const float expected[] = {1.0f, 2.0f, 3.0f, 0.0f, 1.0f};
    for (float x : expected) {
        eng->frame(0.25);
        EXPECT_FLOAT_EQ(arm->transform().localPosition().x, x);
    }
}

// ---- the asset path ----

class AnimatorAssets : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/strata-anim-XXXXXX";
        const char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
        write("Anim/Door.json", kController);
        write("Anim/Broken.json", R"({"states": []})");
        Engine::Options o;
        o.assetsRoot = dir;
        eng = std::make_unique<Engine>(std::move(o));
    }
    void TearDown() override {
        eng.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void write(const std::string& rel, const std::string& text) {
        auto p = std::filesystem::path(dir) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    Animator* fromTemplate(const std::string& controller) {
        std::string error;
        auto tpl = Template::parse(R"({"name": "Door", "children": [{"name": "Arm"}],
            "components": [{"type": "Animator", "fields": {"controller": ")" +
                                       controller + R"(", "speed": 0.5}}]})",
                                   "Door", &error);
        EXPECT_TRUE(tpl) << error;
        auto* obj = instantiate(eng->scene(), tpl, nullptr);
        return obj ? obj->get<Animator>() : nullptr;
    }

    std::string dir;
    std::unique_ptr<Engine> eng;
};

TEST_F(AnimatorAssets, TemplatesLoadTheControllerByPath) {
    auto* a = fromTemplate("Anim/Door");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->controllerAsset(), nullptr);
    EXPECT_EQ(a->controllerAsset(), eng->assets().loadAnimController("Anim/Door").get());  // shared
    EXPECT_EQ(a->state(), "Idle");
    eng->frame(0.25);
    EXPECT_FLOAT_EQ(a->time(), 0.125f);
    EXPECT_FLOAT_EQ(a->object()->find("Arm")->transform().localPosition().x, 0.5f);
}

TEST_F(AnimatorAssets, AMissingOrBrokenControllerLeavesAnIdleAnimator) {
    for (const char* path : {"Anim/Nowhere", "Anim/Broken"}) {
        LogCapture logs;
        auto* a = fromTemplate(path);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->controllerAsset(), nullptr);
        EXPECT_TRUE(logs.contains(LogLevel::Warning, std::string("no controller \"") + path + "\"")) << path;
        a->fire("Show");
        a->scrub("Show", 0.5f);
        eng->frame(0.25);
        EXPECT_EQ(a->state(), "");
        EXPECT_EQ(a->time(), 0.0f);
    }
}

}  // namespace
