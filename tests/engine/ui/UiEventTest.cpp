/*
 * Checks who receives pointer input in the UI, from raycasts over small canvas trees up to the
 * presses, moves and releases that become clicks, drags, hover changes and bubbled events. Input
 * is queued by the push calls and takes effect when frame() runs, so click counts are read after
 * frames, while raycasts answer at once from the current tree. Buttons made by the fixture count
 * their clicks through a listener, and several tests add a trigger or a second listener beside it.
 * The last test drives Input alone, without an engine, to pin down how queued events are spread
 * over frames.
 */
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A button that counts its clicks.
struct Counted {
    SceneObject* obj;
    int clicks = 0;
};

}  // namespace

// Buttons built here report through Counted records that live in the fixture, not in the scene, so
// a count can still be read after its object has been destroyed.
class UiEvents : public UiFixture {
protected:
    // The object needs its image because that is what the raycast hits; the Button alone adds the
    // listener. The listener is registered under the pair (this, 1), which
    // EventsBubbleToTheNearestHandler uses to remove it, so further listeners in the tests take
    // other ids.
    Counted* button(SceneObject* parent, const std::string& name, float x, float y, float w, float h) {
        // The listener keeps this pointer, so it must stay valid while more buttons are added. A
        // deque does not move its elements when it grows at the end; a vector would.
        auto* c = &buttons_.emplace_back(Counted{image(parent, name, x, y, w, h)});
        c->obj->add<Button>()->addListener(this, 1, [c] { ++c->clicks; });
        return c;
    }
    // Gives the name of the front-most hit, or an empty string on a miss, so misses can sit in the
    // same tables as hits.
    std::string hitName(glm::vec2 p) {
        auto hit = ui().raycast(p);
        return hit ? hit.object->name() : "";
    }
    // Destroyed after TearDown has reset the engine, so the listeners are gone before the counters
    // they point to.
    std::deque<Counted> buttons_;
};

TEST_F(UiEvents, RaycastFindsTheFrontMostTarget) {
    auto* low = canvas("Low", 0);
    auto* high = canvas("High", 5);
    auto* later = canvas("Later", 0);  // same order as Low but later in the hierarchy
    image(low, "lowBg", 0, 0, 750, 1334);
    image(low, "lowA", 100, 100, 200, 200);
    image(low, "lowB", 150, 150, 200, 200);  // later sibling covers lowA where they overlap
    image(high, "highPanel", 600, 600, 100, 100);
    image(later, "laterPanel", 0, 1000, 100, 100);
    // This and the next two images cover the whole of Low and come after lowB, so any of them
    // would win at Low's points if being inactive, disabled or not a raycast target did not rule
    // it out.
    auto* off = image(low, "inactive", 0, 0, 750, 1334);
    off->setActive(false);
    auto* disabled = image(low, "disabled", 0, 0, 750, 1334);
    disabled->get<Image>()->setEnabled(false);
    auto* ghost = image(low, "ghost", 0, 0, 750, 1334);
    ghost->get<Image>()->raycastTarget = false;
    // A negative size would span (-10, -10) to (0, 0) if its corners were swapped, which contains
    // the last test point (-5, -5); that point must hit nothing.
    image(later, "reversed", 0, 0, -10, -10);

    struct Case {
        glm::vec2 at;
        const char* want;
    } cases[] = {
        {{120, 120}, "lowA"},       {{200, 200}, "lowB"}, {{320, 320}, "lowB"}, {{650, 650}, "highPanel"},
        {{50, 1050}, "laterPanel"}, {{700, 50}, "lowBg"}, {{-5, -5}, ""},
    };
    // At (200, 200) lowA (100 to 300) and lowB (150 to 350) overlap and the later sibling wins; at
    // (320, 320) lowB is the front one because lowA has ended.
    for (auto& k : cases) EXPECT_EQ(hitName(k.at), k.want) << k.at.x << "," << k.at.y;

    // The full list runs front to back: lowB, lowA, lowBg. A size of three also shows that the
    // inactive, disabled and non-target images are left out, not just sorted behind.
    auto all = ui().raycastAll({200, 200});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].object->name(), "lowA");
    EXPECT_EQ(all[2].object->name(), "lowBg");

    // Re-ordering siblings changes the winner; raising a canvas order does too.
    low->find("lowA")->setSiblingIndex(2);
    // lowA now sits at index 2, after lowB, so it is in front without any frame having run.
    EXPECT_EQ(hitName({200, 200}), "lowA");
    // Order 10 now beats High's 5, so Low's background covers highPanel.
    low->get<Canvas>()->sortingOrder = 10;
    EXPECT_EQ(hitName({650, 650}), "lowBg");
}

TEST_F(UiEvents, CanvasesOfThisSceneOnlyInTheirCurrentOrder) {
    auto* first = canvas("First");
    auto* second = canvas("Second");
    image(first, "firstPanel", 0, 0, 100, 100);
    image(second, "secondPanel", 0, 0, 100, 100);
    EXPECT_EQ(hitName({50, 50}), "secondPanel");  // later root on top
    // Index 0 puts Second before First among the roots; with equal sorting orders the later root,
    // now First, is on top.
    second->setSiblingIndex(0);
    EXPECT_EQ(hitName({50, 50}), "firstPanel");

    // Another engine's canvas covers its own screen only.
    engine::Engine other{engine::Engine::Options{}};
    auto* foreign = other.scene().createObject("Foreign");
    // Order 100 would win everywhere if canvases were gathered across engines.
    foreign->add<Canvas>()->sortingOrder = 100;
    auto* cover = other.scene().createObject("cover", foreign);
    auto* coverRect = cover->add<RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta stretch the cover over its whole canvas,
    // so it would catch the test point.
    coverRect->anchorMin = {0, 0};
    coverRect->anchorMax = {1, 1};
    coverRect->sizeDelta = {0, 0};
    cover->add<Image>();
    EXPECT_EQ(hitName({50, 50}), "firstPanel");

    // A nested canvas sorts with its own order; a destroyed one is gone at once.
    auto* inner = rect(second, "Inner", 0, 0, 750, 1334);
    // Order 1 lifts the nested canvas above First (order 0), although its parent Second is behind
    // First.
    inner->add<Canvas>()->sortingOrder = 1;
    image(inner, "innerPanel", 0, 0, 100, 100);
    EXPECT_EQ(hitName({50, 50}), "innerPanel");
    // No frame runs between the destroy and the raycast, so the hit test must not use a canvas
    // list kept from before.
    scene().destroy(inner);
    EXPECT_EQ(hitName({50, 50}), "firstPanel");
    // Just the Canvas component goes. The object and its panel remain, but without a canvas above
    // it the panel can no longer be hit.
    scene().destroy(first->get<Canvas>());
    EXPECT_EQ(hitName({50, 50}), "secondPanel");
}

TEST_F(UiEvents, MasksAndGroupsShapeTheHits) {
    auto* c = canvas("Canvas");
    image(c, "behind", 0, 0, 750, 1334);
    auto* view = rect(c, "view", 100, 100, 200, 200);
    view->add<RectMask>();
    // In canvas units the row spans x 100 to 500 and y 0 to 400, while the mask lets through 100
    // to 300 on both axes.
    image(view, "row", 0, -100, 400, 400);  // spills out of the mask on every side but the left
    EXPECT_EQ(hitName({150, 150}), "row");
    EXPECT_EQ(hitName({350, 150}), "behind");  // inside row, outside the mask
    EXPECT_EQ(hitName({150, 50}), "behind");

    auto* group = rect(c, "group", 500, 500, 200, 200);
    auto* cg = group->add<CanvasGroup>();
    image(group, "inGroup", 0, 0, 200, 200);
    EXPECT_EQ(hitName({600, 600}), "inGroup");
    // The flag sits on the parent but takes its child image out of the hit test, so the ray goes
    // on to the image behind.
    cg->blocksRaycasts = false;
    EXPECT_EQ(hitName({600, 600}), "behind");
    cg->blocksRaycasts = true;
    cg->alpha = 0;  // invisible still blocks
    EXPECT_EQ(hitName({600, 600}), "inGroup");
}

TEST_F(UiEvents, ClickIsPressAndReleaseOnTheSameObject) {
    auto* c = canvas("Canvas");
    auto* a = button(c, "a", 100, 100, 100, 100);
    auto* b = button(c, "b", 200, 100, 100, 100);  // flush against a's right edge
    struct Case {
        const char* name;
        glm::vec2 down, up;
        int a, b;
    } cases[] = {
        {"tap a", {150, 150}, {150, 150}, 1, 0},
        {"small slide within a", {150, 150}, {155, 152}, 1, 0},
        {"press a release b", {150, 150}, {250, 150}, 0, 0},
        {"press b release a", {250, 150}, {150, 150}, 0, 0},
        // Under the drag threshold, so only the same-object rule stops these.
        {"press a release b nearby", {196, 150}, {204, 150}, 0, 0},
        {"press a release just off it", {150, 196}, {150, 204}, 0, 0},
        {"press a release nowhere", {150, 150}, {150, 700}, 0, 0},
        {"press nowhere release a", {150, 700}, {150, 150}, 0, 0},
    };
    // Button a spans x 100 to 200 and b 200 to 300, so sliding from 196 to 204 crosses the edge in
    // 8 px, less than the drag threshold of 10.
    for (auto& k : cases) {
        a->clicks = b->clicks = 0;
        tap(k.down, k.up);
        EXPECT_EQ(a->clicks, k.a) << k.name;
        EXPECT_EQ(b->clicks, k.b) << k.name;
    }
}

TEST_F(UiEvents, DragBeyondThresholdCancelsTheClick) {
    auto* c = canvas("Canvas");
    auto* a = button(c, "a", 100, 100, 300, 300);
    input().pushPress({150, 150});
    frame();
    input().pushMove({170, 150});  // 20 px > 10 reference px
    frame();
    // The pointer is released exactly where it was pressed, so the click can be cancelled only if
    // the earlier 20 px move is remembered.
    input().pushMove({150, 150});
    input().pushRelease({150, 150});
    frame();
    EXPECT_EQ(a->clicks, 0);
    EXPECT_FALSE(ui().dragging());
}

TEST_F(UiEvents, CoveredOrBlockedButtonsAreNotClicked) {
    auto* c = canvas("Canvas");
    auto* btn = button(c, "btn", 100, 100, 100, 100);
    auto* cover = image(c, "cover", 0, 0, 750, 1334);

    // The simulated click goes through the same hit test as a finger: the centre of the button is
    // covered, so the report fails and names the path of the object in the way.
    ClickReport r = ui().clickObject(btn->obj);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.hitPath, "Canvas/cover");
    tap({150, 150});
    EXPECT_EQ(btn->clicks, 0);

    cover->get<Image>()->raycastTarget = false;
    r = ui().clickObject(btn->obj);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.position, glm::vec2(150, 150));
    // An accepted click has not run yet when the report returns; like tap(), it is given two
    // frames, one for the press and one for the release.
    frame();
    frame();
    EXPECT_EQ(btn->clicks, 1);

    // A group above that is not interactable swallows the click without running it.
    auto* cg = c->add<CanvasGroup>();
    cg->interactable = false;
    tap({150, 150});
    EXPECT_EQ(btn->clicks, 1);
    cg->interactable = true;
    btn->obj->setActive(false);
    EXPECT_FALSE(ui().clickObject(btn->obj).ok);

    // A button outside the screen is out of every finger's reach, even with nothing over it.
    auto* below = button(c, "below", 100, -300, 100, 100);
    auto* right = button(c, "right", 800, 100, 100, 100);
    for (Counted* off : {below, right}) {
        r = ui().clickObject(off->obj);
        EXPECT_FALSE(r.ok) << off->obj->name();
        EXPECT_TRUE(r.offScreen) << off->obj->name();
        frame();
        frame();
        EXPECT_EQ(off->clicks, 0) << off->obj->name();
    }
}

TEST_F(UiEvents, EventsBubbleToTheNearestHandler) {
    auto* c = canvas("Canvas");
    auto* btn = button(c, "btn", 100, 100, 200, 100);
    auto* label = rect(btn->obj, "label", 0, 0, 200, 100);
    label->add<Text>()->text = "OK";
    auto* trigger = c->add<EventTrigger>();  // on the canvas: gets down/up, not the button's click
    std::vector<std::string> log;
    // The click type is registered too, so its absence from the log shows that the button consumed
    // the click before it reached the canvas.
    for (auto t : {PointerEventType::PointerDown, PointerEventType::PointerUp, PointerEventType::PointerClick})
        trigger->add(t, this, 0, [&log, t](const PointerEventData& d) {
            log.push_back(std::to_string(static_cast<int>(t)) + "@" + std::to_string(static_cast<int>(d.position.x)));
        });
    // The label is what gets hit, so both the click and the down/up events must travel up from it
    // to find a handler.
    ASSERT_EQ(hitName({150, 150}), "label");
    tap({150, 150});
    EXPECT_EQ(btn->clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"2@150", "3@150"}));
    // Releasing the listener by identity stops it; the button's own is separate.
    btn->obj->get<Button>()->removeListener(this, 1);
    tap({150, 150});
    // Still 1: the listener removed by owner and id no longer counts.
    EXPECT_EQ(btn->clicks, 1);
}

TEST_F(UiEvents, HandlersThatCloseTheirWindowMidPress) {
    auto* c = canvas("Canvas");
    auto* win = rect(c, "win", 0, 0, 750, 1334);
    auto* btn = button(win, "btn", 100, 100, 100, 100);
    auto* trigger = btn->obj->add<EventTrigger>();
    int ups = 0;
    // The window closes while the press is being dispatched. By the time the release arrives its
    // target is inactive, so it gets neither the up event nor the click.
    trigger->add(PointerEventType::PointerDown, this, 0, [win](const PointerEventData&) { win->setActive(false); });
    trigger->add(PointerEventType::PointerUp, this, 0, [&ups](const PointerEventData&) { ++ups; });
    tap({150, 150});
    EXPECT_EQ(btn->clicks, 0);
    EXPECT_EQ(ups, 0);

    // A click listener that destroys its own button, and one that throws: the frame goes on.
    win->setActive(true);
    // Drops the handler that closes the window, otherwise the tap on btn at the end would be
    // swallowed again.
    btn->obj->get<EventTrigger>()->entries.clear();
    auto* other = button(c, "other", 400, 100, 100, 100);
    // Runs beside the counting listener on the same button. The count is still readable afterwards
    // because it lives in the fixture, but other->obj must not be used once the tap is done.
    other->obj->get<Button>()->addListener(this, 2, [this, other] { scene().destroy(other->obj); });
    auto* thrower = button(c, "thrower", 400, 400, 100, 100);
    thrower->obj->get<Button>()->addListener(this, 3, [] { throw std::runtime_error("boom"); });
    tap({450, 150});
    EXPECT_EQ(other->clicks, 1);
    tap({450, 450});
    // A normal click after the throwing one proves that dispatch still works.
    tap({150, 150});
    EXPECT_EQ(btn->clicks, 1);
}

TEST_F(UiEvents, PointerOverUi) {
    auto* c = canvas("Canvas");
    image(c, "panel", 100, 100, 100, 100);
    image(c, "deco", 400, 400, 100, 100)->get<Image>()->raycastTarget = false;
    EXPECT_FALSE(ui().isPointerOverUI());  // no pointer yet
    struct Case {
        glm::vec2 at;
        // The last point is the panel's bottom-left corner, which counts as inside.
        bool over;
    } cases[] = {{{150, 150}, true}, {{450, 450}, false}, {{10, 10}, false}, {{100, 100}, true}};
    for (auto& k : cases) {
        input().pushMove(k.at);
        frame();
        EXPECT_EQ(ui().isPointerOverUI(), k.over) << k.at.x;
    }
}

TEST_F(UiEvents, EnterAndExitFollowTheHover) {
    auto* c = canvas("Canvas");
    auto* a = image(c, "a", 100, 100, 100, 100);
    auto* t = a->add<EventTrigger>();
    std::vector<int> log;
    t->add(PointerEventType::PointerEnter, this, 0, [&log](const PointerEventData&) { log.push_back(1); });
    t->add(PointerEventType::PointerExit, this, 0, [&log](const PointerEventData&) { log.push_back(0); });
    // The two first points are both inside, so they give a single enter; leaving gives an exit and
    // coming back a second enter.
    for (glm::vec2 p : {glm::vec2(150, 150), glm::vec2(160, 160), glm::vec2(500, 500), glm::vec2(150, 150)}) {
        input().pushMove(p);
        frame();
    }
    EXPECT_EQ(log, (std::vector<int>{1, 0, 1}));
}

TEST(UiInput, DownAndUpInOnePollSpanTwoFrames) {
    engine::input::Input in;
    in.pushMove({5, 5});
    in.pushPress({10, 10});
    in.pushRelease({10, 10});
    // Takes the press but holds back the release queued with it; were both applied in one frame,
    // code that polls for a held pointer would miss the tap.
    in.beginFrame();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerUp());
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, engine::input::TouchPhase::Began);
    in.beginFrame();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerUp());
    EXPECT_EQ(in.touch(0).phase, engine::input::TouchPhase::Ended);
    // The ended touch is reported for one frame and then dropped.
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    // A cancel ends the press as an up; a stray release does nothing.
    in.pushPress({1, 1});
    in.beginFrame();
    in.pushCancel();
    // The cancel has already ended the press, so this release has nothing to end and must not
    // raise a second up in the following frame.
    in.pushRelease({2, 2});
    in.beginFrame();
    EXPECT_TRUE(in.pointerUp());
    EXPECT_TRUE(in.pointerCancelled());
    in.beginFrame();
    EXPECT_FALSE(in.pointerUp());
}
