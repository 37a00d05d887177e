#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A camera at the origin looking along +z with a 60° vertical field of view on a 540×960 screen: at distance d a
// world unit spans 480 / tan(30°) / d pixels.
float pixelsPerWorldUnit(float depth) { return 480.0f / std::tan(glm::radians(30.0f)) / depth; }

}  // namespace

class WorldCanvas : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        setScreen(540, 960);
        auto* camObj = scene().createObject("Main Camera");
        camObj->setTag("MainCamera");
        cam = camObj->add<render::Camera>();
        cam->fieldOfView = 60.0f;
    }
    // A 400×100 panel (canvas units) centred at `pos`, 0.0025 world units per canvas unit, with a button
    // filling its left half.
    SceneObject* panel(const std::string& name, glm::vec3 pos) {
        auto* o = scene().createObject(name);
        auto* c = o->add<Canvas>();
        c->renderMode = CanvasRenderMode::WorldSpace;
        auto* rt = o->add<RectTransform>();
        rt->sizeDelta = {400.0f, 100.0f};
        o->transform().setLocalPosition(pos);
        o->transform().setLocalScale(glm::vec3(0.0025f));
        auto* b = image(o, "btn", 0, 0, 200, 100);
        b->add<Button>()->addListener(this, 1, [this, name] { clicked += name; });
        return o;
    }
    render::Camera* cam = nullptr;
    std::string clicked;
};

TEST_F(WorldCanvas, APanelMapsThroughTheCameraAndTakesClicks) {
    auto* p = panel("near", {0.0f, 0.0f, 5.0f});
    frame();
    Rect r = p->find("btn")->get<RectTransform>()->screenRect();
    float k = pixelsPerWorldUnit(5.0f) * 0.0025f;  // pixels per canvas unit
    EXPECT_NEAR(r.min.x, 270.0f - 200.0f * k, 0.5f);
    EXPECT_NEAR(r.max.x, 270.0f, 0.5f);
    EXPECT_NEAR(r.min.y, 480.0f - 50.0f * k, 0.5f);
    EXPECT_NEAR(r.max.y, 480.0f + 50.0f * k, 0.5f);

    tap(r.center());
    EXPECT_EQ(clicked, "near");
    clicked.clear();
    tap({r.max.x + 20.0f * k, r.center().y});  // the right half has no button
    EXPECT_EQ(clicked, "");

    // Moving the camera moves the panel on screen: the panel's button now sits a world unit to the left.
    cam->object()->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    frame();
    Rect moved = p->find("btn")->get<RectTransform>()->screenRect();
    EXPECT_NEAR(moved.max.x, 270.0f - pixelsPerWorldUnit(5.0f), 0.5f);
}

TEST_F(WorldCanvas, NearerPanelsAndScreenCanvasesAreOnTop) {
    panel("far", {0.0f, 0.0f, 8.0f});
    auto* nearP = panel("near", {0.0f, 0.0f, 4.0f});
    frame();
    glm::vec2 centre = nearP->find("btn")->get<RectTransform>()->screenRect().center();
    tap(centre);
    EXPECT_EQ(clicked, "near");

    auto* hud = canvas("Hud");
    auto* cover = image(hud, "cover", 0, 0, 540, 960);
    clicked.clear();
    tap(centre);
    EXPECT_EQ(clicked, "") << "a screen canvas covers every world panel";
    EXPECT_EQ(ui().raycast(centre).object, cover);
}

TEST_F(WorldCanvas, APanelBehindTheCameraOrWithoutOneIsNotThere) {
    auto* p = panel("behind", {0.0f, 0.0f, -3.0f});
    frame();
    glm::vec2 centreLeft{200.0f, 480.0f};
    EXPECT_FALSE(p->get<Canvas>()->onScreen());
    EXPECT_FALSE(ui().raycast(centreLeft));
    tap(centreLeft);
    EXPECT_EQ(clicked, "");

    p->transform().setLocalPosition({0.0f, 0.0f, 3.0f});
    cam->object()->setActive(false);
    frame();
    EXPECT_FALSE(ui().raycast(centreLeft)) << "no camera, no panel";
    cam->object()->setActive(true);
    frame();
    EXPECT_TRUE(ui().raycast(centreLeft));
}
