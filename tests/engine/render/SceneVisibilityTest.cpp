#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "tests/engine/render/SceneFixture.h"

using namespace engine;
using namespace engine::render;

namespace {

// Records the visibility changes reported to its object; may run an action from the handler.
class VisibilityProbe : public Component {
    STRATA_COMPONENT(VisibilityProbe)
public:
    std::vector<bool> seen;
    std::function<void(bool)> action;
    void onVisibilityChange(bool visible) override {
        seen.push_back(visible);
        if (action) action(visible);
    }
};

STRATA_REGISTER_COMPONENT(VisibilityProbe);

class RenderVisibility : public testing_support::SceneFixture {
protected:
    // A camera at the origin looking along +z and a box 5 ahead with a probe.
    void SetUp() override {
        SceneFixture::SetUp();
        cam = camera({0, 0, 0});
        r = box({0, 0, 5});
        probe = r->object()->add<VisibilityProbe>();
    }

public:  // the case tables below reach in
    Camera* cam = nullptr;
    MeshRenderer* r = nullptr;
    VisibilityProbe* probe = nullptr;
};

using Seen = std::vector<bool>;

TEST_F(RenderVisibility, StartsInvisibleAndReportsOnlyChanges) {
    EXPECT_FALSE(r->isVisible());
    EXPECT_TRUE(probe->seen.empty());  // no report before the visibility phase
    frame();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(probe->seen, Seen{true});
    frame();
    frame();
    EXPECT_EQ(probe->seen, Seen{true});

    // A renderer that is never in view never reports.
    MeshRenderer* away = box({0, 0, -5});
    auto* awayProbe = away->object()->add<VisibilityProbe>();
    frame();
    EXPECT_TRUE(awayProbe->seen.empty());
    EXPECT_FALSE(away->isVisible());
}

// Each way of leaving the view gives one "invisible" and each way back one "visible", in the visibility phase.
TEST_F(RenderVisibility, EveryWayOutOfViewReportsOncePerChange) {
    struct Case {
        const char* name;
        std::function<void(RenderVisibility&)> hide, show;
    } cases[] = {
        {"moved out of the frustum",
         [](auto& t) {
             t.r->transform().setLocalPosition({100, 0, 5});
         },
         [](auto& t) {
             t.r->transform().setLocalPosition({0, 0, 5});
         }},
        {"moved beyond the far plane",
         [](auto& t) {
             t.r->transform().setLocalPosition({0, 0, 500});
         },
         [](auto& t) {
             t.r->transform().setLocalPosition({0, 0, 5});
         }},
        {"camera turned away",
         [](auto& t) {
             t.cam->transform().setLocalEuler({0, 180, 0});
         },
         [](auto& t) {
             t.cam->transform().setLocalEuler({0, 0, 0});
         }},
        {"moved to a layer the mask leaves out",
         [](auto& t) {
             t.cam->cullMask = ~layers::bit(layers::Miner);
             t.r->object()->setLayer(layers::Miner);
         },
         [](auto& t) { t.r->object()->setLayer(layers::Default); }},
        {"mask drops the layer", [](auto& t) { t.cam->cullMask = ~layers::bit(layers::Default); },
         [](auto& t) { t.cam->cullMask = layers::Everything; }},
        {"object deactivated", [](auto& t) { t.r->object()->setActive(false); },
         [](auto& t) { t.r->object()->setActive(true); }},
        {"renderer disabled", [](auto& t) { t.r->setEnabled(false); }, [](auto& t) { t.r->setEnabled(true); }},
        {"camera disabled", [](auto& t) { t.cam->setEnabled(false); }, [](auto& t) { t.cam->setEnabled(true); }},
        {"camera object deactivated", [](auto& t) { t.cam->object()->setActive(false); },
         [](auto& t) { t.cam->object()->setActive(true); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TearDown();
        SetUp();
        frame();
        ASSERT_EQ(probe->seen, Seen{true});
        k.hide(*this);
        EXPECT_EQ(probe->seen, Seen{true});  // nothing until the phase runs
        frame();
        EXPECT_EQ(probe->seen, (Seen{true, false}));
        EXPECT_FALSE(r->isVisible());
        frame();
        EXPECT_EQ(probe->seen, (Seen{true, false}));
        k.show(*this);
        frame();
        EXPECT_EQ(probe->seen, (Seen{true, false, true}));
        EXPECT_TRUE(r->isVisible());
    }
}

TEST_F(RenderVisibility, AnyCameraThatDrawsTheLayerKeepsItVisible) {
    frame();
    Camera* second = camera({0, 0, 10}, {0, 180, 0});  // looks back at the box from the other side
    second->cullMask = layers::bit(layers::Miner);
    cam->setEnabled(false);
    frame();
    EXPECT_EQ(probe->seen, (Seen{true, false}));  // the second camera does not draw Default
    r->object()->setLayer(layers::Miner);
    frame();
    EXPECT_EQ(probe->seen, (Seen{true, false, true}));
    cam->setEnabled(true);  // a second camera seeing it changes nothing
    frame();
    EXPECT_EQ(probe->seen, (Seen{true, false, true}));
}

TEST_F(RenderVisibility, ChangesWithinOneFrameThatCancelOutReportNothing) {
    frame();
    r->object()->setActive(false);
    r->object()->setActive(true);
    r->setEnabled(false);
    r->setEnabled(true);
    frame();
    EXPECT_EQ(probe->seen, Seen{true});
}

TEST_F(RenderVisibility, ReachesEveryEnabledComponentOfTheObjectOnly) {
    auto* other = r->object()->add<VisibilityProbe>();
    auto* off = r->object()->add<VisibilityProbe>();
    off->setEnabled(false);
    auto* child = place("Child", {0, 0, 0}, {}, r->object())->add<VisibilityProbe>();
    frame();
    EXPECT_EQ(probe->seen, Seen{true});
    EXPECT_EQ(other->seen, Seen{true});
    EXPECT_TRUE(off->seen.empty());
    EXPECT_TRUE(child->seen.empty());
    // Deactivated, the object's components still hear that it went out of view.
    r->object()->setActive(false);
    frame();
    EXPECT_EQ(other->seen, (Seen{true, false}));
}

TEST_F(RenderVisibility, HandlersMayDestroyOrDisableRenderersMidPhase) {
    MeshRenderer* second = box({0, 0, 6});
    MeshRenderer* third = box({0, 0, 7});
    auto* thirdProbe = third->object()->add<VisibilityProbe>();
    Ref<SceneObject> secondObj(second->object());
    // The first report destroys the second renderer's object and disables the third.
    probe->action = [&](bool) {
        if (secondObj) scene().destroy(secondObj.get());
        third->setEnabled(false);
    };
    frame();
    EXPECT_EQ(probe->seen, Seen{true});
    EXPECT_FALSE(secondObj);
    // The third was visible for no phase, so it has nothing to take back.
    EXPECT_TRUE(thirdProbe->seen.empty());
    EXPECT_EQ(sceneRenderer().rendererCount(), 1u);

    // A handler that hides its own object: the "invisible" follows in the same phase.
    probe->action = nullptr;
    third->setEnabled(true);
    thirdProbe->action = [&](bool visible) {
        if (visible) third->object()->setActive(false);
    };
    frame();
    EXPECT_EQ(thirdProbe->seen, (Seen{true, false}));
    EXPECT_FALSE(third->isVisible());
}

// Only renderers with a listener are tested each frame; moves above them, and listeners that come later, are still
// heard, and a renderer no one listens to answers when asked.
TEST_F(RenderVisibility, AncestorMovesAndLateListenersAreHeard) {
    SceneObject* holder = place("Holder", {0, 0, 0});
    r->object()->setParent(holder, false);
    MeshRenderer* quiet = box({0, 1, 5});
    frame();
    ASSERT_EQ(probe->seen, Seen{true});
    EXPECT_TRUE(quiet->isVisible());
    holder->transform().setLocalPosition({100, 0, 0});
    quiet->transform().setLocalPosition({100, 1, 5});
    EXPECT_FALSE(quiet->isVisible());  // worked out when asked
    frame();
    EXPECT_EQ(probe->seen, (Seen{true, false}));
    holder->transform().setLocalPosition({0, 0, 0});
    quiet->transform().setLocalPosition({0, 1, 5});
    frame();
    EXPECT_EQ(probe->seen, (Seen{true, false, true}));
    EXPECT_TRUE(quiet->isVisible());
    // A listener added later hears where its renderer stands.
    auto* late = quiet->object()->add<VisibilityProbe>();
    frame();
    EXPECT_EQ(late->seen, Seen{true});
    quiet->transform().setLocalPosition({0, 1, 500});
    frame();
    EXPECT_EQ(late->seen, (Seen{true, false}));
}

TEST_F(RenderVisibility, DestroyedRenderersLeaveQuietly) {
    frame();
    scene().destroy(r->object());
    frame();
    frame();
    EXPECT_EQ(sceneRenderer().rendererCount(), 0u);
    // Teardown with live renderers and cameras: the scene goes before the renderer's registry.
    box({0, 0, 3});
    frame();
    eng.reset();
}

}  // namespace
