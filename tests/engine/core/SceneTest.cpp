/*
 * Drives a Scene through a full Engine and checks when component hooks run, how objects are found,
 * moved, re-parented and destroyed, and how templates and clones build trees. Small test
 * components write the hooks they receive into one shared trace, which the tests compare with the
 * expected order and clear between steps. On an active object creation, enabling and destruction
 * run their hooks at once, while frame hooks and the freeing of dead objects wait for
 * eng->frame().
 */
#include <functional>
#include <map>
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

// Hooks are called by the engine and have no way to reach the fixture, so they write through this
// pointer; null means nothing is recorded.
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
        // The template gives an object path here too, but the reference ends at the Tracer
        // component on that object.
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

// Registered so that a template's "type" can name them; SelfDestroy and Stepper are only added in
// code and do without.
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
        // Cut off before the engine goes, so hooks run by its end record nothing and no pointer to
        // this fixture's vector is left for the next test.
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
    // b is created later, yet b.first precedes a.frame: the first-frame pass is done before the
    // frame pass starts. b's create and enable ran inside add(), before the second frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.first", "a.frame", "b.create", "b.enable", "b.first", "a.frame",
                                               "b.frame"}));
}

// Records its frame steps and may act from one of them.
class Stepper : public Component {
    STRATA_COMPONENT(Stepper)
public:
    std::function<void()> action;
    void onFrame(float) override {
        if (g_trace) g_trace->push_back(object()->name() + ".frame");
        if (auto once = std::move(action)) once();
    }
};

// A pass meets each component as a walk over all of them in creation order would: one switched on behind the
// walk waits for the next frame, one switched off or destroyed ahead of it is skipped, one made during it waits.
TEST_F(SceneTest, FramePassesKeepCreationOrderWhateverAHookChangesMidPass) {
    std::map<std::string, Stepper*> s;
    for (const char* name : {"a", "b", "c", "d", "e"}) s[name] = scene().createObject(name)->add<Stepper>();
    scene().createObject("quiet")->add<Holder>();  // no frame hook: never visited
    eng->frame(0.016);
    s["a"]->object()->setActive(false);
    trace.clear();
    // The walk is at b when this runs. a is behind it and waits; c and d are ahead and are
    // skipped; f is new and waits too. That leaves b and e for this frame.
    s["b"]->action = [&] {
        s["a"]->object()->setActive(true);
        s["c"]->setEnabled(false);
        scene().destroy(s["d"]->object());
        scene().createObject("f")->add<Stepper>();
    };
    eng->frame(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"b.frame", "e.frame"}));
    trace.clear();
    // Switched on again, c returns to its place by creation, between b and e, not to the end.
    s["c"]->setEnabled(true);
    eng->frame(0.016);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.frame", "b.frame", "c.frame", "e.frame", "f.frame"}));
}

// A placement read once is kept; every change above or at the object must show in the next read.
TEST_F(SceneTest, WorldPlacementFollowsEveryChangeUpTheTree) {
    auto* grand = scene().createObject("grand");
    auto* parent = scene().createObject("parent", grand);
    auto* child = scene().createObject("child", parent);
    auto* other = scene().createObject("other");
    other->transform().setLocalPosition({-4, 1, 0});
    other->transform().setLocalEuler({0, 0, 30});
    parent->transform().setLocalPosition({0, 2, 0});
    child->transform().setLocalPosition({1, 0, 0});
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"grandparent moved",
         [&] {
             grand->transform().setLocalPosition({5, 0, 0});
         }},
        {"grandparent turned",
         [&] {
             grand->transform().setLocalEuler({0, 90, 0});
         }},
        {"parent scaled",
         [&] {
             parent->transform().setLocalScale({2, 3, 4});
         }},
        {"parent turned by quaternion",
         [&] { parent->transform().setLocalRotation(glm::angleAxis(0.5f, glm::vec3(1, 0, 0))); }},
        {"child placed in world space",
         [&] {
             child->transform().setPosition({3, 3, 3});
         }},
        {"parent moved to another root, world kept", [&] { parent->setParent(other, true); }},
        {"child moved to another root, local kept", [&] { child->setParent(grand, false); }},
        {"grandparent scaled after the moves",
         [&] {
             grand->transform().setLocalScale({0.5f, 0.5f, 0.5f});
         }},
    };
    // The changes build on each other, so their order matters. The child starts at (1, 2, 0);
    // moving grand by 5 along x must give (6, 2, 0) on the next read, not the kept value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)child->transform().position();  // read, so the placement is kept
        const glm::vec3 before = child->transform().position();
        c.change();
        // Worked out afresh from the local matrices, child first and each ancestor multiplied on
        // the left, so the expected value does not pass through the kept world placement it is
        // compared with.
        glm::mat4 expected = child->transform().localMatrix();
        for (SceneObject* o = child->parent(); o; o = o->parent()) expected = o->transform().localMatrix() * expected;
        const glm::vec3 at = child->transform().position();
        EXPECT_TRUE(glm::all(glm::epsilonEqual(at, glm::vec3(expected[3]), 1e-4f)))
            << at.x << "," << at.y << "," << at.z << " before " << before.x << "," << before.y << "," << before.z;
        for (int col = 0; col < 3; ++col)
            EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform().worldMatrix()[col], expected[col], 1e-4f)));
    }
}

TEST_F(SceneTest, DestroyIsImmediateForRefsAndFreedAtEndOfFrame) {
    auto* parent = scene().createObject("p");
    auto* child = scene().createObject("c", parent);
    auto* t = child->add<Tracer>();
    Ref<SceneObject> ref(child);
    Ref<Tracer> tref(t);
    trace.clear();
    scene().destroy(parent);
    // The references read as empty at once, for the destroyed parent's child too, while the memory
    // stays until the frame ends. Raw pointers such as t give no such sign.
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
    // A path starts below the object it is asked of, so an empty path is the object itself;
    // scene().find() starts with the root's own name. Both Dup children match, and the one created
    // first is returned.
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
    // In the second case the child is (-4, 4, 2) from the parent; undoing the half turn about x
    // gives (-4, -4, -2), and dividing by the scale gives a local position of about (-100, -2273,
    // -50). Values that large cost float precision, which the 1e-3 tolerance allows for.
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
            // q and -q are the same rotation, so the dot product may be 1 or -1; its size alone
            // tells whether they match.
            EXPECT_NEAR(std::abs(glm::dot(child->transform().rotation(), worldRot)), 1.0f, 1e-4f);
        }
        // Detached before the parent is destroyed, which would otherwise take the child with it.
        child->setParent(nullptr, false);  // keep local: the local values stay
        EXPECT_EQ(child->parent(), nullptr);
        scene().destroy(parent);
        scene().destroy(child);
    }
}

TEST_F(SceneTest, EulerReadsBackExactlyAsSet) {
    auto* obj = scene().createObject("o");
    obj->transform().setLocalEuler({0, 125, 0});
    // The angles come back as given. Worked back from a rotation, 125 about y could come out as
    // the equal turn (180, 55, 180).
    EXPECT_EQ(obj->transform().localEuler().y, 125.0f);
    obj->transform().setLocalEuler({0, -52.312f, 0});
    // Negative angles read back in the range from 0 to 360: -52.312 + 360 = 307.688.
    EXPECT_NEAR(obj->transform().localEuler().y, 307.688f, 1e-3f);
}

TEST_F(SceneTest, HookThatDestroysItsOwnObjectDuringCreation) {
    auto* root = scene().createObject("root");
    auto* a = scene().createObject("a", root);
    a->add<Tracer>();
    root->setActive(false);
    // The root is off, so onCreate waits and the object goes only when setActive(true) reaches it,
    // while its components' hooks are being run. That pass and the next frame must both get
    // through it.
    a->add<SelfDestroy>();
    trace.clear();
    root->setActive(true);  // the creation of SelfDestroy kills "a" between the hooks of its components
    EXPECT_EQ(root->find("a"), nullptr);
    eng->frame(0.016);
}

// Reference paths start at the template's root: "Body/Icon" is found below Panel. The component
// comes before the children it refers to, so its references can be resolved only once those
// children are built.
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
    // A change to the live copy that the template lacks: the clone's 3 names show that it copies
    // current values, not the template's 2.
    h->names.push_back("c");
    SceneObject* clone = cloneObject(scene(), *copy, outside);
    auto* hc = clone->get<Holder>();
    ASSERT_TRUE(hc);
    EXPECT_EQ(hc->target.get(), clone->find("Body/Icon"));
    EXPECT_NE(hc->target.get(), h->target.get());
    EXPECT_EQ(hc->tracer.get(), clone->find("Body")->get<Tracer>());
    EXPECT_EQ(hc->names.size(), 3u);
    EXPECT_EQ(clone->parent(), outside);

    // This object is not part of the copied tree and has no counterpart in the clone, so the
    // reference must stay as it is.
    h->target = outside;
    SceneObject* clone2 = cloneObject(scene(), *copy, nullptr);
    EXPECT_EQ(clone2->get<Holder>()->target.get(), outside);
}

TEST_F(SceneTest, BadTemplatesFailSoftly) {
    std::string err;
    // Text that is not JSON gives an empty result and a message in err; instantiate() given no
    // template returns null.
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
    // count keeps its default of 0, since "x" is no number, and label, which follows it, is still
    // read.
    EXPECT_EQ(obj->get<Holder>()->count, 0);
    EXPECT_EQ(obj->get<Holder>()->label, "ok");
}

}  // namespace
