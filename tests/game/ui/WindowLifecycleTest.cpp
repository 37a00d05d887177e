/*
 * Drives probe windows through the real window manager and checks what the player and the game
 * code would observe. Each test first writes window templates to a temporary assets folder, then
 * opens and closes windows through the manager and compares the journal the probes write, along
 * with the manager's openNow list. A template has to be written before the first call that asks
 * for its window, because that call loads it and a failed load is remembered. Animated steps need
 * frames to pass, so a test either settles before checking the end state or checks early to catch
 * a window in the middle of its tween.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/UIRootTwoD.h"
#include "tests/game/ui/WindowTestSupport.h"

namespace window_test {

// The registered classes can be resolved from a plain string, as GetWindow("ProbeWinA") needs. A
// name without a registration, such as LaterWindow further down, is only recorded by the manager.
STRATA_REGISTER_WINDOW(ProbeWinA);
STRATA_REGISTER_WINDOW(ProbeWinB);
STRATA_REGISTER_WINDOW(ProbeWinC);
STRATA_REGISTER_WINDOW(ProbeWinD);
STRATA_REGISTER_WINDOW(ProbeWinMissing);

namespace {

using game::OpenAnimType;
using game::UIMaskState;
using game::WindowMgr;

class WindowLifecycle : public WindowFixture {};

glm::vec3 pos(const ProbeWinA* w) { return w->object()->transform().localPosition(); }
// Reads x alone, so a tween that scaled the axes unevenly would not be noticed here.
float scale(const ProbeWinA* w) { return w->object()->transform().localScale().x; }
float alpha(const ProbeWinA* w) { return w->canvasGroup->alpha; }

// Every animation kind, both ways: the start state, whether the end step waits for the tween, and the state
// the window is left in.
TEST_F(WindowLifecycle, EachAnimationKindRunsTheStepsInOrderOnUnscaledTime) {
    // One row per animation kind. The openStart values hold right after OpenWindow returns, before
    // a frame has run; the closed values hold once the close has finished.
    struct Case {
        const char* kind;
        // False means the end step (Open or Close) runs inside the manager call itself; true means
        // it waits for the tween.
        bool animated;
        glm::vec3 openStartPos;
        float openStartScale, openStartAlpha;
        glm::vec3 closedPos;
        float closedScale, closedAlpha;
    };
    // These must match the defaultPos and openPos defaults in Settings, since the template is
    // written with those defaults.
    const glm::vec3 def(0, -600, 0), open(0, 20, 0);
    // Position, for example, starts at (0, -600, 0) with scale and alpha 1, slides to (0, 20, 0)
    // and returns to (0, -600, 0) on closing. The kinds that do not move the window start and end
    // at the open position and change only scale or alpha.
    const Case cases[] = {
        {"None", false, open, 1, 1, open, 1, 1},         {"Position", true, def, 1, 1, def, 1, 1},
        {"Scale", true, open, 0, 1, open, 0, 1},         {"Alpha", true, open, 1, 0, open, 1, 0},
        {"ScaleAndAlpha", true, open, 0, 0, open, 0, 0}, {"Custom", false, open, 1, 1, open, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The fixture has already been set up once for this test, so it is taken down before being
        // built again. Every kind then gets a fresh game and an empty journal, and the last round
        // leaves a live fixture for the framework's own TearDown.
        TearDown();
        SetUp();
        Settings s;
        s.openAnim = s.closeAnim = c.kind;
        writeWindow("ProbeWinA", s);

        // The first Instance() call loads the template and binds the controls but leaves the
        // window hidden, so InitCtrl is the sole step so far.
        auto* win = ProbeWinA::Instance();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(events(), std::vector<std::string>{"ProbeWinA.InitCtrl"});
        EXPECT_FALSE(win->object()->selfActive());
        EXPECT_EQ(win->object()->name(), "Win_ProbeWinA");
        events().clear();

        mgr().OpenWindow<ProbeWinA>();
        // hasOpen and the active flag change at once, even when the opening tween has not moved
        // yet.
        EXPECT_TRUE(win->hasOpen);
        EXPECT_TRUE(win->object()->selfActive());
        EXPECT_EQ(pos(win), c.openStartPos);
        EXPECT_FLOAT_EQ(scale(win), c.openStartScale);
        EXPECT_FLOAT_EQ(alpha(win), c.openStartAlpha);
        EXPECT_EQ(win->tweener.active(), c.animated);
        std::vector<std::string> expected{"ProbeWinA.PreOpen", "ProbeWinA.InitMsg"};
        // Without a tween the end step is already in the journal here; with one it is added only
        // after settle() below.
        if (!c.animated) expected.push_back("ProbeWinA.Open");
        EXPECT_EQ(events(), expected);

        // The fixture holds the time scale at 0, so the tween can finish here only if it runs on
        // unscaled time.
        settle();
        if (c.animated) expected.push_back("ProbeWinA.Open");
        EXPECT_EQ(events(), expected);
        EXPECT_EQ(pos(win), open);
        EXPECT_FLOAT_EQ(scale(win), 1.0f);
        EXPECT_FLOAT_EQ(alpha(win), 1.0f);
        EXPECT_FALSE(win->tweener.active());

        mgr().CloseWindow<ProbeWinA>();
        EXPECT_FALSE(win->hasOpen);
        // ClearMsg comes before PreClose, and both run inside CloseWindow whatever the animation
        // kind.
        expected.insert(expected.end(), {"ProbeWinA.ClearMsg", "ProbeWinA.PreClose"});
        if (!c.animated) expected.push_back("ProbeWinA.Close");
        EXPECT_EQ(events(), expected);
        // The window stays visible while it animates out.
        EXPECT_EQ(win->object()->selfActive(), c.animated);

        settle();
        if (c.animated) expected.push_back("ProbeWinA.Close");
        EXPECT_EQ(events(), expected);
        EXPECT_FALSE(win->object()->selfActive());
        EXPECT_EQ(pos(win), c.closedPos);
        EXPECT_FLOAT_EQ(scale(win), c.closedScale);
        EXPECT_FLOAT_EQ(alpha(win), c.closedAlpha);
        // One open and one close have run by now, which gives two log entries for Custom. The
        // check stands before the second round so that its open cannot change the count.
        EXPECT_EQ(logs.count("未实现"), std::string(c.kind) == "Custom" ? 2 : 0);

        // A second round starts from the reset state again and binds nothing twice.
        mgr().OpenWindow<ProbeWinA>();
        settle();
        EXPECT_EQ(pos(win), open);
        EXPECT_FLOAT_EQ(scale(win), 1.0f);
        EXPECT_FLOAT_EQ(alpha(win), 1.0f);
        // Two opens, one InitCtrl: the controls are bound when the window is created, not when it
        // is shown.
        EXPECT_EQ(win->initCtrlCount, 1);
    }
}

// Interrupted animations: the killed animation's end step never runs, and InitMsg/ClearMsg stay paired.
TEST_F(WindowLifecycle, InterleavedOpensAndClosesSkipTheInterruptedEndStep) {
    // Both directions animate, which leaves a stretch of frames in which each can be interrupted.
    // The mask is on so that its handling is tested along with the steps.
    Settings s;
    s.openAnim = s.closeAnim = "Scale";
    s.mask = true;
    writeWindow("ProbeWinA", s);
    auto* win = ProbeWinA::Instance();
    ASSERT_NE(win, nullptr);
    events().clear();

    // Close while opening: OnOpen never comes.
    mgr().OpenWindow<ProbeWinA>();
    // Five frames are too few for the 0.3 s tween, so the close arrives while the window is still
    // growing.
    frames(5);
    mgr().CloseWindow<ProbeWinA>();
    settle();
    EXPECT_EQ(events(), (std::vector<std::string>{"ProbeWinA.PreOpen", "ProbeWinA.InitMsg", "ProbeWinA.ClearMsg",
                                                  "ProbeWinA.PreClose", "ProbeWinA.Close"}));
    EXPECT_FALSE(win->object()->selfActive());
    // The mask is given back even though the opening never completed.
    EXPECT_EQ(win->mask, nullptr);
    EXPECT_FALSE(mgr().IsOpen("ProbeWinA"));
    events().clear();

    // Reopen while closing: OnClose never comes, the window stays shown and holds exactly one mask.
    mgr().OpenWindow<ProbeWinA>();
    settle();
    mgr().CloseWindow<ProbeWinA>();
    frames(5);
    // Still visible in the middle of the close, so the reopen below meets a window that was never
    // hidden.
    EXPECT_TRUE(win->object()->selfActive());
    mgr().OpenWindow<ProbeWinA>();
    settle();
    // The first Close is absent between PreClose and the second PreOpen. If the killed tween still
    // ran its end step, the reopened window would be hidden again.
    EXPECT_EQ(events(), (std::vector<std::string>{"ProbeWinA.PreOpen", "ProbeWinA.InitMsg", "ProbeWinA.Open",
                                                  "ProbeWinA.ClearMsg", "ProbeWinA.PreClose", "ProbeWinA.PreOpen",
                                                  "ProbeWinA.InitMsg", "ProbeWinA.Open"}));
    EXPECT_TRUE(win->object()->selfActive());
    EXPECT_FLOAT_EQ(scale(win), 1.0f);
    ASSERT_NE(win->mask, nullptr);
    // The list counts every mask item made so far, so a size of 1 shows that the earlier open and
    // both opens here shared one item.
    EXPECT_EQ(mgr().maskItemViewList().size(), 1u);
    EXPECT_EQ(win->mask->State(), UIMaskState::Use);
    EXPECT_TRUE(win->mask->ItemGO()->selfActive());
    EXPECT_EQ(mgr().openNow, std::vector<std::string>{"ProbeWinA"});
    events().clear();

    // Opening an open window and closing a closed one do nothing.
    mgr().OpenWindow<ProbeWinA>();
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(mgr().openNow, std::vector<std::string>{"ProbeWinA"});
    // The second close arrives during the closing tween and the third after it has ended. The
    // journal must still show a single ClearMsg, PreClose, Close sequence.
    mgr().CloseWindow<ProbeWinA>();
    mgr().CloseWindow<ProbeWinA>();
    settle();
    mgr().CloseWindow<ProbeWinA>();
    EXPECT_EQ(events(), (std::vector<std::string>{"ProbeWinA.ClearMsg", "ProbeWinA.PreClose", "ProbeWinA.Close"}));

    // Many quick cycles, interrupted at every point: one ClearMsg per InitMsg.
    events().clear();
    // The open phase lasts i % 4 frames and the closing phase (i + 1) % 3, so the 12 rounds cover
    // each pairing once. Round 0 gives 0 and 1 frames, round 5 gives 1 and 0, round 11 gives 3 and
    // 0.
    for (int i = 0; i < 12; ++i) {
        mgr().OpenWindow<ProbeWinA>();
        frames(i % 4);
        mgr().CloseWindow<ProbeWinA>();
        frames((i + 1) % 3);
    }
    settle();
    // Each comparison adds 0 or 1, so these are plain tallies over the journal.
    int inits = 0, clears = 0;
    for (auto& e : events()) {
        inits += e == "ProbeWinA.InitMsg";
        clears += e == "ProbeWinA.ClearMsg";
    }
    EXPECT_EQ(inits, 12);
    EXPECT_EQ(clears, 12);
    EXPECT_FALSE(win->object()->selfActive());
    EXPECT_EQ(win->mask, nullptr);
    // Twelve more opens made no new mask item; the one from the start was reused throughout.
    EXPECT_EQ(mgr().maskItemViewList().size(), 1u);
}

// A and B share group 1, C keeps the default group 0 and D is in group 2. Only A and B have a
// closing animation, so their Close step is the one that comes late.
TEST_F(WindowLifecycle, OpeningAGroupedWindowClosesTheOthersOfItsGroupOnly) {
    Settings g1;
    g1.group = 1;
    g1.closeAnim = "Scale";
    writeWindow("ProbeWinA", g1);
    writeWindow("ProbeWinB", g1);
    writeWindow("ProbeWinC", Settings{});
    Settings g2;
    g2.group = 2;
    writeWindow("ProbeWinD", g2);
    // Fetching all four windows up front gets their InitCtrl entries out of the way before the
    // journal is cleared.
    for (auto* w : {mgr().GetWindow("ProbeWinA"), mgr().GetWindow("ProbeWinB"), mgr().GetWindow("ProbeWinC"),
                    mgr().GetWindow("ProbeWinD")})
        ASSERT_NE(w, nullptr);

    mgr().OpenWindow<ProbeWinA>();
    mgr().OpenWindow<ProbeWinC>();
    events().clear();
    mgr().OpenWindow<ProbeWinB>();
    // A closes (with its own animation) before B opens; the ungrouped C is untouched.
    EXPECT_EQ(events(), (std::vector<std::string>{"ProbeWinA.ClearMsg", "ProbeWinA.PreClose", "ProbeWinB.PreOpen",
                                                  "ProbeWinB.InitMsg", "ProbeWinB.Open"}));
    // A no longer counts as open but is still animating out while B is already shown.
    EXPECT_TRUE(ProbeWinA::Instance()->object()->selfActive());
    settle();
    EXPECT_FALSE(ProbeWinA::Instance()->object()->selfActive());
    // The list keeps the order of opening: [A, C] loses A and then gains B at the end.
    EXPECT_EQ(mgr().openNow, (std::vector<std::string>{"ProbeWinC", "ProbeWinB"}));

    // Reopening B and opening a window of another group close nothing.
    events().clear();
    mgr().OpenWindow<ProbeWinB>();
    mgr().OpenWindow<ProbeWinD>();
    EXPECT_EQ(events(), (std::vector<std::string>{"ProbeWinD.PreOpen", "ProbeWinD.InitMsg", "ProbeWinD.Open"}));

    // The group close of the game-state switch: group 0 takes only the ungrouped window.
    events().clear();
    // C has no closing animation, so its whole sequence is in the journal as soon as the call
    // returns.
    mgr().CloseGroupWindow(0);
    EXPECT_EQ(events(), (std::vector<std::string>{"ProbeWinC.ClearMsg", "ProbeWinC.PreClose", "ProbeWinC.Close"}));
    EXPECT_EQ(mgr().openNow, (std::vector<std::string>{"ProbeWinB", "ProbeWinD"}));
    mgr().CloseGroupWindow(1);
    mgr().CloseGroupWindow(2);
    // B still has its Scale close to play out, and the last check of this test needs it hidden.
    settle();
    EXPECT_TRUE(mgr().openNow.empty());
    // Each CloseGroupWindow call is recorded with its argument, in call order.
    EXPECT_EQ(mgr().closedGroups, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(ProbeWinB::Instance()->object()->selfActive());
}

// Three windows want a mask but at most two of them are open together, so two mask items have to
// be enough.
TEST_F(WindowLifecycle, EachMaskedWindowHasItsOwnMaskDirectlyBehindIt) {
    Settings s;
    s.windowType = "Modal";
    s.mask = true;
    writeWindow("ProbeWinA", s);
    writeWindow("ProbeWinB", s);
    writeWindow("ProbeWinC", s);
    s.mask = false;
    writeWindow("ProbeWinD", s);

    mgr().OpenWindow<ProbeWinD>();
    mgr().OpenWindow<ProbeWinA>();
    mgr().OpenWindow<ProbeWinB>();
    auto* a = ProbeWinA::Instance();
    auto* b = ProbeWinB::Instance();
    ASSERT_NE(a->mask, nullptr);
    ASSERT_NE(b->mask, nullptr);
    EXPECT_NE(a->mask, b->mask);
    // Later siblings are drawn on top, so the mask must sit exactly one index below its window
    // under the same parent. A gap would let another window slip between the two.
    auto behind = [](game::BaseWindow* w) {
        auto* m = w->mask->ItemGO();
        EXPECT_EQ(m->name(), "Mask");
        EXPECT_EQ(m->parent(), w->object()->parent());
        EXPECT_EQ(m->siblingIndex() + 1, w->object()->siblingIndex());
        EXPECT_EQ(m->layer(), w->object()->layer());
        EXPECT_TRUE(m->selfActive());
    };
    behind(a);
    behind(b);
    // The unmasked window lies below both masks.
    EXPECT_LT(ProbeWinD::Instance()->object()->siblingIndex(), a->mask->ItemGO()->siblingIndex());

    // A's mask goes back to the pool and C takes it: the pool does not grow.
    auto* aMask = a->mask;
    mgr().CloseWindow<ProbeWinA>();
    EXPECT_EQ(a->mask, nullptr);
    // No closing animation is set, so the release can be checked straight after the call.
    EXPECT_EQ(aMask->State(), UIMaskState::None);
    EXPECT_FALSE(aMask->ItemGO()->selfActive());
    mgr().OpenWindow<ProbeWinC>();
    EXPECT_EQ(ProbeWinC::Instance()->mask, aMask);
    behind(ProbeWinC::Instance());
    // Moving the reused mask up to C shifts sibling indices, so B's pairing is checked again.
    behind(b);
    EXPECT_EQ(mgr().maskItemViewList().size(), 2u);
}

// The closing tween is set so that the journal can be read between the start and the end of the
// close.
TEST_F(WindowLifecycle, TappingOutsideTheContentClosesLikeTheWindowsOwnClose) {
    Settings s;
    s.closeOnEmpty = true;
    s.closeAnim = "Alpha";
    writeWindow("ProbeWinA", s);
    writeWindow("ProbeWinB", Settings{});
    auto* win = ProbeWinA::Instance();
    ASSERT_NE(win, nullptr);
    auto* empty = win->emptyClose.get();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->name(), "EmptyClose");
    // As the first child, the tap area is drawn below the content panel, which therefore gets taps
    // on itself first. Placed any later it would cover the panel and swallow those taps.
    EXPECT_EQ(win->object()->child(0), empty);
    EXPECT_EQ(empty->parent(), win->object());
    // Without closeOnEmpty no such area is created.
    EXPECT_EQ(ProbeWinB::Instance()->emptyClose.get(), nullptr);

    mgr().OpenWindow<ProbeWinA>();
    settle();
    // The content panel takes its own taps.
    ASSERT_TRUE(eng->ui().clickObject(win->object()->find("Root")).ok);
    frames(3);
    EXPECT_TRUE(win->hasOpen);
    events().clear();
    ASSERT_TRUE(eng->ui().clickObject(empty).ok);
    // Two frames are enough for the tap to start the close but not for the tween to end, so Close
    // is still missing from the journal.
    frames(2);
    EXPECT_FALSE(win->hasOpen);
    EXPECT_EQ(events(), (std::vector<std::string>{"ProbeWinA.ClearMsg", "ProbeWinA.PreClose"}));
    settle();
    EXPECT_EQ(events().back(), "ProbeWinA.Close");
    EXPECT_FALSE(win->object()->selfActive());
    EXPECT_FALSE(mgr().IsOpen("ProbeWinA"));
}

TEST_F(WindowLifecycle, WindowsSitOnTheirLayerCanvasAndTheLastOpenedOnTop) {
    const char* layers[] = {"Normal", "Modal", "Tips", "System", "Top"};
    const char* classes[] = {"ProbeWinA", "ProbeWinB", "ProbeWinC", "ProbeWinD"};
    for (int i = 0; i < 4; ++i) {
        Settings s;
        // The fourth window takes "Top" instead of "System": there are five layers and four probe
        // classes. The types array below repeats the same choice.
        s.windowType = layers[i == 3 ? 4 : i];
        writeWindow(classes[i], s);
    }
    game::BaseWindow* wins[] = {ProbeWinA::Instance(), ProbeWinB::Instance(), ProbeWinC::Instance(),
                                ProbeWinD::Instance()};
    auto* root = game::UIRootTwoD::Instance();
    ASSERT_NE(root, nullptr);
    const game::WindowType types[] = {game::WindowType::Normal, game::WindowType::Modal, game::WindowType::Tips,
                                      game::WindowType::Top};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(wins[i]->object()->parent(), root->CanvasOf(types[i])->object());
    // The layers stack Normal < Modal < Tips < System < Top.
    int last = -1;
    for (auto t : {game::WindowType::Normal, game::WindowType::Modal, game::WindowType::Tips, game::WindowType::System,
                   game::WindowType::Top}) {
        ASSERT_NE(root->CanvasOf(t), nullptr);
        EXPECT_GT(root->CanvasOf(t)->sortingOrder, last);
        last = root->CanvasOf(t)->sortingOrder;
    }
    // A value that belongs to no layer gives null rather than some fallback canvas.
    EXPECT_EQ(root->CanvasOf(static_cast<game::WindowType>(7)), nullptr);

    // Two windows of one layer: the one opened last is drawn above.
    auto* canvas = root->CanvasOf(game::WindowType::Normal)->object();
    // Created after the window, this object starts out above it. Opening the window therefore has
    // to move it to the last place for the check to hold.
    auto* other = eng->scene().createObject("Other", canvas);
    EXPECT_GT(other->siblingIndex(), wins[0]->object()->siblingIndex());
    mgr().OpenWindow<ProbeWinA>();
    EXPECT_EQ(wins[0]->object()->siblingIndex(), static_cast<int>(canvas->childCount()) - 1);

    // A second interface root removes itself; the first stays the instance.
    auto* second = eng->scene().createObject("UIRoot2");
    second->add<game::UIRootTwoD>();
    // The rejection happens while the component is being added, with no frame in between.
    EXPECT_TRUE(logs.contains(" UIRoot2D Already Awaked !!! "));
    EXPECT_EQ(game::UIRootTwoD::Instance(), root);
    EXPECT_TRUE(second->destroyed());
}

TEST_F(WindowLifecycle, AMissingTemplateYieldsNullOnceAndIsNeverRetried) {
    EXPECT_EQ(ProbeWinMissing::Instance(), nullptr);
    EXPECT_TRUE(logs.contains("Failed UIPrb_Local from ui/Win_ProbeWinMissing"));
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "无法获得窗口ProbeWinMissing资源！"));

    // The file appearing later changes nothing: the empty entry stands for the rest of the run.
    writeWindow("ProbeWinMissing", Settings{});
    mgr().OpenWindow<ProbeWinMissing>();
    mgr().OpenWindow("ProbeWinMissing");
    mgr().CloseWindow<ProbeWinMissing>();
    EXPECT_EQ(ProbeWinMissing::Instance(), nullptr);
    EXPECT_EQ(mgr().GetWindow("ProbeWinMissing"), nullptr);
    // The load is attempted once, while the null window is reported three times over the calls
    // above.
    EXPECT_EQ(logs.count("Failed UIPrb_Local from "), 1);
    EXPECT_EQ(logs.count("open window fail window is null ProbeWinMissing"), 3);
    EXPECT_TRUE(mgr().openNow.empty());
    // Both open requests are recorded although neither put anything into openNow.
    EXPECT_EQ(mgr().opened, (std::vector<std::string>{"ProbeWinMissing", "ProbeWinMissing"}));

    // A template that lacks its class: logged, no window, and no stray copy left in the scene.
    assets.writeTemplate("ui/Win_ProbeWinB", R"({"name": "Win_ProbeWinB", "components": [{"type": "WindowInfo"}]})");
    EXPECT_EQ(ProbeWinB::Instance(), nullptr);
    EXPECT_TRUE(logs.contains("预制上没有挂对应的脚本:ProbeWinB"));
    // The scene is searched one frame later, so the test does not demand that the copy vanish
    // within the call itself.
    frames(1);
    EXPECT_EQ(eng->scene().find("Win_ProbeWinB"), nullptr);

    // A window without settings: logged, placed on the lowest layer, opened and closed without animation.
    assets.writeTemplate("ui/Win_ProbeWinC", R"({"name": "Win_ProbeWinC", "components": [{"type": "ProbeWinC"}]})");
    auto* bare = ProbeWinC::Instance();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(logs.contains(engine::LogLevel::Error, "windowInfo is null!"));
    EXPECT_EQ(bare->object()->parent(), game::UIRootTwoD::Instance()->CanvasOf(game::WindowType::Normal)->object());
    // The canvas group exists even though the template lists only the window class.
    EXPECT_NE(bare->canvasGroup.get(), nullptr);
    mgr().OpenWindow<ProbeWinC>();
    EXPECT_EQ(events().back(), "ProbeWinC.Open");
    // Without settings the window counts as ungrouped, so closing group 0 reaches it.
    mgr().CloseGroupWindow(0);
    EXPECT_EQ(events().back(), "ProbeWinC.Close");
    EXPECT_FALSE(bare->object()->selfActive());
}

// Game code names windows by string. Known classes get the full sequence; other names are only recorded.
TEST_F(WindowLifecycle, NameBasedCallsOpenKnownWindowsAndRecordTheRest) {
    writeWindow("ProbeWinA", Settings{});
    mgr().OpenWindow("ProbeWinA");
    mgr().OpenWindow("LaterWindow");
    mgr().OpenWindow("LaterWindow");
    // opened logs every request, repeats included, while openNow holds a name once.
    EXPECT_EQ(mgr().opened, (std::vector<std::string>{"ProbeWinA", "LaterWindow", "LaterWindow"}));
    EXPECT_EQ(mgr().openNow, (std::vector<std::string>{"ProbeWinA", "LaterWindow"}));
    EXPECT_TRUE(ProbeWinA::Instance()->hasOpen);
    EXPECT_TRUE(mgr().IsOpen("ProbeWinA"));
    EXPECT_TRUE(mgr().IsOpen("LaterWindow"));
    // No template load is attempted for a name without a registered class.
    EXPECT_FALSE(logs.contains("Failed UIPrb_Local from ui/Win_LaterWindow"));

    mgr().CloseWindow("ProbeWinA");
    EXPECT_FALSE(ProbeWinA::Instance()->hasOpen);
    EXPECT_FALSE(mgr().IsOpen("ProbeWinA"));
    EXPECT_EQ(events().back(), "ProbeWinA.Close");
    mgr().CloseWindow("LaterWindow");
    EXPECT_FALSE(mgr().IsOpen("LaterWindow"));

    // A recorded name has no group, so any group close ends it; a real window only closes with its group.
    Settings g3;
    g3.group = 3;
    writeWindow("ProbeWinB", g3);
    mgr().OpenWindow("LaterWindow");
    mgr().OpenWindow<ProbeWinB>();
    mgr().OpenWindow<ProbeWinA>();
    // No window here belongs to group 4, so this call removes LaterWindow alone. Closing group 3
    // then takes B, and A stays because its group is 0.
    mgr().CloseGroupWindow(4);
    EXPECT_EQ(mgr().openNow, (std::vector<std::string>{"ProbeWinB", "ProbeWinA"}));
    mgr().CloseGroupWindow(3);
    EXPECT_EQ(mgr().openNow, (std::vector<std::string>{"ProbeWinA"}));
    EXPECT_EQ(mgr().closedGroups, (std::vector<int>{4, 3}));
}

}  // namespace
}  // namespace window_test
