/*
 * Tests the static helpers of game::Util on live scene objects, with results read back from the
 * object itself and from the captured log. The fixture joins a temporary assets folder with a
 * running game, so sprite tests can write a PNG in mid-test and see whether a later call finds it.
 * Hook counters, listener actions and log counts show side effects that a return value would hide.
 * The last test runs helpers with null arguments and expects one error line from each call.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "TempAssets.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameContext.h"
#include "game/core/Util.h"
#include "support/GameFixture.h"

namespace {

using engine::ui::PointerEventType;

// Counts its enable and disable hooks.
class HookCounter : public engine::Component {
    STRATA_COMPONENT(HookCounter)
public:
    int enables = 0;
    int disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

// A game on a small assets folder with the sprite "Atlas/Icons/coin" (32 x 16).
class Util : protected core_test::TempAssets, public testing_support::GameFixture {
protected:
    // TempAssets is the first base, so it is constructed before GameFixture and its folder can be
    // passed on here. With the bases swapped, dir() would be read before the folder exists.
    Util() : GameFixture(dir()) {}

    void SetUp() override {
        GameFixture::SetUp();
        // Written once the engine is up, which is early enough because sprites are looked for when
        // a test asks for them.
        writePng("Atlas/Icons/coin", 32, 16);
    }
};

TEST_F(Util, GetChildControlFollowsThePathThroughInactiveChildren) {
    auto* root = scene().createObject("root");
    auto* panel = scene().createObject("panel", root);
    auto* label = scene().createObject("label", panel);
    auto* text = label->add<engine::ui::Text>();
    // The panel is switched off so that the path has to lead through an inactive object to reach
    // the label.
    panel->setActive(false);

    EXPECT_EQ(game::Util::GetChildControl<engine::ui::Text>(root, "panel/label"), text);
    // Four ways to miss: no child of that name, a name found only one level further down (the path
    // is not a search), a step past the last object, and an object that exists but has no Text.
    for (const char* missing : {"panel/other", "label", "panel/label/deeper", "panel"})
        EXPECT_EQ(game::Util::GetChildControl<engine::ui::Text>(root, missing), nullptr) << missing;
    // A missing child is an ordinary answer, so it leaves no line in the log, unlike a null root.
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(Util, AddMissingComponentAddsOnlyOnce) {
    auto* go = scene().createObject("go");
    auto* img = game::Util::AddMissingComponent<engine::ui::Image>(go);
    ASSERT_NE(img, nullptr);
    // The same pointer must come back. A second Image would be a different object, and callers
    // would then change one that others do not hold.
    EXPECT_EQ(game::Util::AddMissingComponent<engine::ui::Image>(go), img);
    // From one of the object's components.
    EXPECT_EQ(game::Util::AddMissingComponent<engine::ui::Image>(static_cast<engine::Component*>(img)), img);
    EXPECT_EQ(go->getAll<engine::ui::Image>().size(), 1u);
}

TEST_F(Util, SetExpandActiveRunsHooksOnlyOnAChange) {
    auto* go = scene().createObject("go");
    auto* counter = go->add<HookCounter>();
    // Adding a component to an active object enables it at once, so the counts in the steps below
    // start from 1 and not from 0.
    ASSERT_EQ(counter->enables, 1);

    // The counts are running totals after the step, not what the step itself adds.
    struct Step {
        bool active;
        int enables;
        int disables;
    };
    // Steps 1, 3 and 5 ask for the state the object already has and leave both totals alone. Step
    // 2 adds one disable, and step 4 one enable.
    for (const Step& s : {Step{true, 1, 0}, Step{false, 1, 1}, Step{false, 1, 1}, Step{true, 2, 1}, Step{true, 2, 1}}) {
        game::Util::SetExpandActive(go, s.active);
        EXPECT_EQ(go->selfActive(), s.active);
        EXPECT_EQ(counter->enables, s.enables) << s.active;
        EXPECT_EQ(counter->disables, s.disables) << s.active;
    }
}

TEST_F(Util, SetTextWritesNumbersAndDates) {
    auto* text = scene().createObject("t")->add<engine::ui::Text>();
    struct Case {
        engine::CivilTime date;
        const char* expected;
    };
    // Year, month and day are written without padding: March is 3 and not 03, and the year 987
    // keeps its three digits.
    for (const Case& c :
         {Case{{2025, 3, 9}, "2025-3-9"}, Case{{2024, 12, 31}, "2024-12-31"}, Case{{987, 1, 1}, "987-1-1"}}) {
        game::Util::SetText(text, c.date);
        EXPECT_EQ(text->text, c.expected);
    }
    // 0.1f is not exactly 0.1, but the text must not show the extra digits that a conversion to
    // double would bring out.
    game::Util::SetText(text, 0.1f);
    EXPECT_EQ(text->text, "0.1");
    game::Util::SetText(text, 2.5f);
    EXPECT_EQ(text->text, "2.5");
}

TEST_F(Util, SetTextOfAnUntranslatedKeyShowsTheKey) {
    auto* text = scene().createObject("t")->add<engine::ui::Text>();
    // A text argument is taken as a key to translate. With no entry for it, the key itself is
    // shown, so a gap is visible on screen instead of an empty label.
    game::Util::SetText(text, "NO_SUCH_KEY");
    EXPECT_EQ(text->text, "NO_SUCH_KEY");
}

TEST_F(Util, SetSpriteCachesEveryLookupFailuresIncluded) {
    auto* img = scene().createObject("img")->add<engine::ui::Image>();

    // Folder and name make up the path Atlas/Icons/coin. The last argument asks for the sprite's
    // own size, which is why the image becomes 32 x 16.
    game::Util::SetSprite(img, "coin", "Icons", true);
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_EQ(img->size, glm::vec2(32, 16));

    // A miss is reported at two levels. "Sprite is null" comes from every call, so its count
    // follows the loop, while the load error comes from the one real attempt; the second call gets
    // the remembered failure.
    for (int call = 1; call <= 2; ++call) {
        game::Util::SetSprite(img, "gem", "Icons", true);
        EXPECT_EQ(img->sprite, nullptr);
        EXPECT_EQ(logs.count("Sprite is null Icons/gem"), call);
    }
    EXPECT_EQ(logs.count("Load_UISprite: sprite = Atlas/Icons/gem, failed!"), 1);
    EXPECT_EQ(img->size, glm::vec2(32, 16));  // no sprite, no native size

    // A sprite that appears later is not picked up in this run...
    writePng("Atlas/Icons/gem", 8, 8);
    game::Util::SetSprite(img, "gem", "Icons", false);
    EXPECT_EQ(img->sprite, nullptr);
    EXPECT_EQ(logs.count("Sprite is null Icons/gem"), 3);

    // ...but the cache belongs to the run: a restarted game finds it.
    ctx.reset();
    // The old context is destroyed before this line, so the two games never overlap. The image is
    // still usable because the scene outlives the context.
    ctx = std::make_unique<game::GameContext>();
    game::Util::SetSprite(img, "gem", "Icons", true);
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_EQ(img->size, glm::vec2(8, 8));
}

TEST_F(Util, SetSpriteOfASceneSpriteLoadsEveryTime) {
    auto* sr = scene().createObject("sr")->add<engine::ui::SpriteRenderer>();
    // This overload takes a SpriteRenderer. Its miss is not remembered, so the same call succeeds
    // further down as soon as the file is there.
    game::Util::SetSprite(sr, "star", "Icons");
    EXPECT_EQ(sr->sprite, nullptr);
    EXPECT_EQ(logs.count("Sprite is null Icons/star"), 1);

    writePng("Atlas/Icons/star", 4, 4);
    game::Util::SetSprite(sr, "star", "Icons");
    ASSERT_NE(sr->sprite, nullptr);
    EXPECT_EQ(sr->sprite->width, 4);
}

TEST_F(Util, TransformAndColourSettersChangeOneComponent) {
    auto* go = scene().createObject("go");
    auto& t = go->transform();
    // The third argument supplies the coordinates that are kept: x = 1 and z = 3 come from it, and
    // y = 2 is replaced by 5. The transform's own position is not the source.
    game::Util::SetPosY(&t, 5, {1, 2, 3});
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 5, 3));
    game::Util::SetScale(&t, 2);
    EXPECT_EQ(t.localScale(), glm::vec3(2));

    t.setLocalEuler({10, 20, 30});
    game::Util::SetRotZ(go, 45);
    // Compared within 1e-4, since angles read back from a rotation need not be exact.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(t.localEuler(), glm::vec3(10, 20, 45), 1e-4f)));

    auto* img = go->add<engine::ui::Image>();
    img->color = {0.1f, 0.2f, 0.3f, 0.4f};
    game::Util::SetAlpha(img, 0.9f);
    EXPECT_EQ(img->color, glm::vec4(0.1f, 0.2f, 0.3f, 0.9f));
    // The alpha of the colour passed in is ignored: it is 0 here, yet the 0.9 set before stays.
    game::Util::SetRGB(img, {1, 1, 1, 0});
    EXPECT_EQ(img->color, glm::vec4(1, 1, 1, 0.9f));
}

TEST_F(Util, TryDoubleParseIsStrictEnUs) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A comma is no decimal point, so "2,5" fails instead of giving 2 or 25. Exponents are
    // accepted, and so are 21 digits, more than a 64-bit integer can hold.
    for (const Case& c : {Case{"", false, 0}, Case{"abc", false, 0}, Case{"2,5", false, 0}, Case{"1e3", true, 1000},
                          Case{"2.5", true, 2.5}, Case{"123456789012345678901", true, 123456789012345678901.0}}) {
        logs.clear();
        // Starts at 7 so that the failing cases prove the output is set to 0 and not left as it
        // was.
        double value = 7;
        EXPECT_EQ(game::Util::TryDoubleParse(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(logs.contains(std::string(c.text) + " Error:"), !c.ok) << c.text;
    }
}

TEST_F(Util, AddListenerSharesOneEntryPerTypeAndRemoveTakesTheActionOut) {
    auto* trigger = scene().createObject("button")->add<engine::ui::EventTrigger>();
    std::vector<std::string> calls;
    // Only the address of owner is used. Together with the number it identifies an action, because
    // two std::function objects cannot be compared when one has to be removed.
    int owner = 0;
    game::Util::AddListener(trigger, PointerEventType::PointerDown, &owner, 1, [&](auto&) { calls.push_back("a"); });
    game::Util::AddListener(trigger, PointerEventType::PointerDown, &owner, 2, [&](auto&) { calls.push_back("b"); });
    game::Util::AddListener(trigger, PointerEventType::PointerUp, &owner, 1, [&](auto&) { calls.push_back("up"); });

    // Three listeners make two entries, since both PointerDown actions share one. Within an entry
    // they run in the order they were added.
    ASSERT_EQ(trigger->entries.size(), 2u);
    EXPECT_EQ(trigger->entries[0].type, PointerEventType::PointerDown);
    EXPECT_EQ(trigger->entries[0].actions.size(), 2u);
    trigger->dispatch(PointerEventType::PointerDown, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    // A second entry of the same type (as a template may hold) loses the action too; other types keep theirs.
    trigger->entries.push_back({PointerEventType::PointerDown, {{&owner, 1, [&](auto&) { calls.push_back("a2"); }}}});
    game::Util::RemoveListener(trigger, PointerEventType::PointerDown, &owner, 1);
    calls.clear();
    trigger->dispatch(PointerEventType::PointerDown, {});
    trigger->dispatch(PointerEventType::PointerUp, {});
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "up"}));
}

TEST_F(Util, NullArgumentsLogAndDoNothing) {
    // op is the helper's name as it appears in the log line, and call runs it with a null target.
    struct Case {
        const char* op;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {"GetChildControl", [] { EXPECT_EQ(game::Util::GetChildControl<engine::ui::Text>(nullptr, "a"), nullptr); }},
        {"AddMissingComponent",
         [] {
             // The cast picks the overload. A bare nullptr would fit both the object and the
             // component version and would not compile.
             EXPECT_EQ(game::Util::AddMissingComponent<engine::ui::Text>(static_cast<engine::SceneObject*>(nullptr)),
                       nullptr);
         }},
        {"AddMissingComponent",
         [] {
             EXPECT_EQ(game::Util::AddMissingComponent<engine::ui::Text>(static_cast<engine::Component*>(nullptr)),
                       nullptr);
         }},
        {"SetExpandActive", [] { game::Util::SetExpandActive(nullptr, true); }},
        {"SetText", [] { game::Util::SetText(nullptr, "KEY"); }},
        {"SetText", [] { game::Util::SetText(nullptr, 1.5f); }},
        {"SetText", [] { game::Util::SetText(nullptr, engine::CivilTime{}); }},
        {"SetSprite", [] { game::Util::SetSprite(static_cast<engine::ui::Image*>(nullptr), "coin", "Icons"); }},
        {"SetSprite",
         [] { game::Util::SetSprite(static_cast<engine::ui::SpriteRenderer*>(nullptr), "coin", "Icons"); }},
        {"SetPosX", [] { game::Util::SetPosX(nullptr, 1, {}); }},
        {"SetPosZ", [] { game::Util::SetPosZ(nullptr, 1, {}); }},
        {"SetRotY", [] { game::Util::SetRotY(nullptr, 90); }},
        {"SetAlpha", [] { game::Util::SetAlpha(static_cast<engine::ui::Image*>(nullptr), 0.5f); }},
        {"SetAlpha", [] { game::Util::SetAlpha(static_cast<engine::ui::Text*>(nullptr), 0.5f); }},
        {"SetRGB", [] { game::Util::SetRGB(static_cast<engine::ui::Text*>(nullptr), glm::vec4(1)); }},
        {"SetScale", [] { game::Util::SetScale(nullptr, 2); }},
        {"AddListener",
         [] { game::Util::AddListener(nullptr, PointerEventType::PointerClick, nullptr, 0, [](auto&) {}); }},
        {"RemoveListener", [] { game::Util::RemoveListener(nullptr, PointerEventType::PointerClick, nullptr, 0); }},
    };
    for (const Case& c : cases) {
        logs.clear();
        c.call();
        // Exactly one line, for example "error Util.SetPosX: null". A helper that passed the null
        // on to another checking helper would log twice.
        EXPECT_EQ(logs.count("error Util." + std::string(c.op) + ": null"), 1) << c.op;
    }
    // An empty action is refused too.
    auto* trigger = scene().createObject("button")->add<engine::ui::EventTrigger>();
    // The check comes before the entry is made, so a refused action does not leave an empty
    // PointerClick entry behind.
    game::Util::AddListener(trigger, PointerEventType::PointerClick, nullptr, 0, nullptr);
    EXPECT_TRUE(trigger->entries.empty());
}

}  // namespace
