#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {

std::vector<std::string>* g_trace = nullptr;

// Records every hook as "<object>.<hook>".
class Tracer : public Component {
    STRATA_COMPONENT(Tracer)
public:
    void rec(const char* hook) {
        if (g_trace) g_trace->push_back(object()->name() + "." + hook);
    }
    void onCreate() override { rec("create"); }
    void onEnable() override { rec("enable"); }
    void onDisable() override { rec("disable"); }
    void onFirstFrame() override { rec("first"); }
    void onFrame(float) override { rec("frame"); }
    void onDestroy() override { rec("destroy"); }
};

// Fields of every kind, and references into its own tree.
class Holder : public Component {
    STRATA_COMPONENT(Holder)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    glm::vec4 colour{0.0f};
    Ref<SceneObject> target;
    ComponentRef<Tracer> tracer;
    std::vector<std::string> names;
    void fields(FieldVisitor& v) override {
        v.field("count", count);
        v.field("speed", speed);
        v.field("label", label);
        v.field("colour", colour);
        v.field("target", target);
        v.refField("tracer", tracer);
        v.field("names", names);
    }
};

// Destroys its own object from its creation hook.
class SelfDestroy : public Component {
    STRATA_COMPONENT(SelfDestroy)
public:
    void onCreate() override { object()->scene()->destroy(object()); }
};

STRATA_REGISTER_COMPONENT(Tracer);
STRATA_REGISTER_COMPONENT(Holder);

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Options o;
        eng = std::make_unique<Engine>(std::move(o));
        g_trace = &trace;
    }
    void TearDown() override {
        g_trace = nullptr;
        eng.reset();
    }
    Scene& scene() { return eng->scene(); }
    std::unique_ptr<Engine> eng;
    std::vector<std::string> trace;
};

TEST_F(SceneTest, HooksRunOnEffectiveChangesOnly) {
    auto* root = scene().createObject("root");
    auto* child = scene().createObject("child", root);
    child->add<Tracer>();
    EXPECT_EQ(trace, (std::vector<std::string>{"child.create", "child.enable"}));
    trace.clear();

    root->setActive(false);
    child->setActive(false);  // already inactive in the tree: no second disable
    root->setActive(true);    // child itself still off
    EXPECT_EQ(trace, (std::vector<std::string>{"child.disable"}));
    trace.clear();
    child->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"child.enable"}));
}

TEST_F(SceneTest, CreationWaitsForFirstActivation) {
    auto* obj = scene().createObject("late");
    obj->setActive(false);
    obj->add<Tracer>();
    EXPECT_TRUE(trace.empty());
    obj->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"late.create", "late.enable"}));
}

TEST_F(SceneTest, FirstFrameBeforeFrameStepsAndAddedComponentsWaitAFrame) {
    auto* a = scene().createObject("a");
    a->add<Tracer>();
    trace.clear();
    eng->frame(0.016);
    auto* b = scene().createObject("b");
    b->add<Tracer>();
    eng->frame(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.first", "a.frame", "b.create", "b.enable", "b.first", "a.frame",
                                               "b.frame"}));
}

TEST_F(SceneTest, DestroyIsImmediateForRefsAndFreedAtEndOfFrame) {
    auto* parent = scene().createObject("p");
    auto* child = scene().createObject("c", parent);
    auto* t = child->add<Tracer>();
    Ref<SceneObject> ref(child);
    Ref<Tracer> tref(t);
    trace.clear();
    scene().destroy(parent);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(tref);
    EXPECT_EQ(scene().find("p"), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.disable", "c.destroy"}));
    eng->frame(0.016);  // frees; no frame hook ran for the dead component
    EXPECT_EQ(trace.size(), 2u);
}

TEST_F(SceneTest, FindByPathIncludesInactiveChildrenAndFirstMatchWins) {
    auto* root = scene().createObject("Win");
    auto* a = scene().createObject("Root", root);
    auto* hidden = scene().createObject("icon (1)", a);
    hidden->setActive(false);
    auto* dup1 = scene().createObject("Dup", a);
    scene().createObject("Dup", a);
    EXPECT_EQ(root->find("Root/icon (1)"), hidden);
    EXPECT_EQ(root->find("Root/Dup"), dup1);
    EXPECT_EQ(root->find(""), root);
    EXPECT_EQ(root->find("Root/missing"), nullptr);
    EXPECT_EQ(scene().find("Win/Root/icon (1)"), hidden);
}

TEST_F(SceneTest, ReparentKeepsWorldPlacementUnderRotatedScaledParent) {
    struct Case {
        glm::vec3 parentPos, parentEuler, parentScale, childPos, childEuler;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 45, 0}},
        {{5, -2, 1}, {180, 0, 0}, {0.04f, 0.00176f, 0.04f}, {1, 2, 3}, {10, 20, 30}},
        {{-1, 3, 2}, {0, 90, 0}, {2, 2, 2}, {0.5f, 0, -4}, {0, 0, 90}},
    };
    for (auto& c : cases) {
        auto* parent = scene().createObject("parent");
        parent->transform().setLocalPosition(c.parentPos);
        parent->transform().setLocalEuler(c.parentEuler);
        parent->transform().setLocalScale(c.parentScale);
        auto* child = scene().createObject("child");
        child->transform().setLocalPosition(c.childPos);
        child->transform().setLocalEuler(c.childEuler);
        glm::vec3 worldPos = child->transform().position();
        glm::quat worldRot = child->transform().rotation();
        child->setParent(parent, true);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform().position(), worldPos, 1e-3f)));
        // Under a non-uniform scale the rotation cannot be kept exactly (the skew is dropped).
        if (c.parentScale.x == c.parentScale.y && c.parentScale.y == c.parentScale.z) {
            EXPECT_NEAR(std::abs(glm::dot(child->transform().rotation(), worldRot)), 1.0f, 1e-4f);
        }
        child->setParent(nullptr, false);  // keep local: the local values stay
        EXPECT_EQ(child->parent(), nullptr);
        scene().destroy(parent);
        scene().destroy(child);
    }
}

TEST_F(SceneTest, EulerReadsBackExactlyAsSet) {
    auto* obj = scene().createObject("o");
    obj->transform().setLocalEuler({0, 125, 0});
    EXPECT_EQ(obj->transform().localEuler().y, 125.0f);
    obj->transform().setLocalEuler({0, -52.312f, 0});
    EXPECT_NEAR(obj->transform().localEuler().y, 307.688f, 1e-3f);
}

TEST_F(SceneTest, HookThatDestroysItsOwnObjectDuringCreation) {
    auto* root = scene().createObject("root");
    auto* a = scene().createObject("a", root);
    a->add<Tracer>();
    root->setActive(false);
    a->add<SelfDestroy>();
    trace.clear();
    root->setActive(true);  // the creation of SelfDestroy kills "a" between the hooks of its components
    EXPECT_EQ(root->find("a"), nullptr);
    eng->frame(0.016);
}

const char* kTemplate = R"({
  "name": "Panel", "position": [1, 2, 3],
  "components": [ { "type": "Holder", "fields": {
      "count": 7, "speed": 2.5, "label": "hi", "colour": "#FF000080",
      "target": "Body/Icon", "tracer": "Body", "names": ["a", "b"] } } ],
  "children": [
    { "name": "Body", "components": [ { "type": "Tracer" } ],
      "children": [ { "name": "Icon", "active": false } ] }
  ]
})";

TEST_F(SceneTest, TemplateBuildsTreeThenRunsHooksAndCloneRemapsReferences) {
    std::string err;
    auto tpl = Template::parse(kTemplate, "Panel", &err);
    ASSERT_TRUE(tpl) << err;
    SceneObject* copy = instantiate(scene(), tpl, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Panel(Clone)");
    EXPECT_EQ(copy->transform().localPosition(), glm::vec3(1, 2, 3));
    auto* h = copy->get<Holder>();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->label, "hi");
    EXPECT_NEAR(h->colour.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(h->target.get(), copy->find("Body/Icon"));
    EXPECT_EQ(h->tracer.get(), copy->find("Body")->get<Tracer>());
    EXPECT_EQ(h->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(copy->find("Body/Icon")->selfActive());
    EXPECT_EQ(trace, (std::vector<std::string>{"Body.create", "Body.enable"}));

    // A clone of the live copy points into its own tree; a reference outside the tree is kept.
    auto* outside = scene().createObject("outside");
    h->names.push_back("c");
    SceneObject* clone = cloneObject(scene(), *copy, outside);
    auto* hc = clone->get<Holder>();
    ASSERT_TRUE(hc);
    EXPECT_EQ(hc->target.get(), clone->find("Body/Icon"));
    EXPECT_NE(hc->target.get(), h->target.get());
    EXPECT_EQ(hc->tracer.get(), clone->find("Body")->get<Tracer>());
    EXPECT_EQ(hc->names.size(), 3u);
    EXPECT_EQ(clone->parent(), outside);

    h->target = outside;
    SceneObject* clone2 = cloneObject(scene(), *copy, nullptr);
    EXPECT_EQ(clone2->get<Holder>()->target.get(), outside);
}

TEST_F(SceneTest, BadTemplatesFailSoftly) {
    std::string err;
    EXPECT_FALSE(Template::parse("{ not json", "x", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(instantiate(scene(), nullptr, nullptr), nullptr);
    // An unknown component type and a mistyped field are skipped with a warning; the rest loads.
    auto tpl = Template::parse(
        R"({"name":"T","components":[{"type":"Nope"},{"type":"Holder","fields":{"count":"x","label":"ok"}}]})", "T",
        &err);
    ASSERT_TRUE(tpl);
    auto* obj = instantiate(scene(), tpl, nullptr);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->get<Holder>()->count, 0);
    EXPECT_EQ(obj->get<Holder>()->label, "ok");
}

}  // namespace
