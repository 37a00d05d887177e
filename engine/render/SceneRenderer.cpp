#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OcclusionMask.h"

namespace engine::render {

namespace {

template <class T>
void eraseValue(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

CameraPass::Clear clearOf(const std::string& name) {
    if (name == "Depth") return CameraPass::Clear::Depth;
    if (name == "None") return CameraPass::Clear::None;
    return CameraPass::Clear::Color;
}

// Tells every enabled component of `obj` about the change. The list is copied first and each entry re-checked:
// a handler may destroy components, the object, or other renderers.
void notifyVisibility(SceneObject* obj, bool visible) {
    std::vector<Ref<Component>> comps;
    comps.reserve(obj->componentCount());
    for (size_t i = 0; i < obj->componentCount(); ++i) comps.emplace_back(obj->component(i));
    for (const Ref<Component>& ref : comps) {
        Component* c = ref.get();
        if (!c || !c->enabled()) continue;
        Scene::guarded(std::string(c->typeName()) + ".onVisibilityChange",
                       [c, visible] { c->onVisibilityChange(visible); });
    }
}

// The emitters with particles to draw, depth first through the tree (parents before children, siblings in
// order), the order their billboards have always been drawn in.
std::vector<ParticleSystem*> emittersInTreeOrder() {
    std::vector<ParticleSystem*> out;
    if (Engine* e = Engine::currentOrNull())
        for (ParticleSystem* ps : e->animation().emitters())
            if (ps->activeAndEnabled() && !ps->particles().empty()) out.push_back(ps);
    if (out.size() > 1) {
        std::vector<std::pair<std::vector<int>, ParticleSystem*>> keyed;
        for (ParticleSystem* ps : out) keyed.emplace_back(ps->object()->treePath(), ps);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].second;
    }
    return out;
}

// How big a world box looks through a camera, in pixels of its viewport.
struct ScreenScale {
    bool orthographic = false;
    float pixelsPerUnit = 0.0f;  // at unit depth for a perspective camera
    glm::vec3 eye{0.0f}, forward{0.0f, 0.0f, 1.0f};
    float nearClip = 0.0f;

    // The box's longest side on screen, at the depth of its nearest point (a box reaching the eye counts as huge).
    // A round part of the object is never much wider than that side, however it is turned.
    float pixelsAcross(const Bounds& b) const {
        const glm::vec3 size = b.size();
        const float across = std::max({size.x, size.y, size.z});
        if (orthographic) return across * pixelsPerUnit;
        const float depth = glm::dot(b.center() - eye, forward) - 0.5f * std::sqrt(glm::dot(size, size));
        return depth > nearClip ? across * pixelsPerUnit / depth : std::numeric_limits<float>::max();
    }
};

ScreenScale screenScale(const Camera& cam) {
    ScreenScale s;
    const float height = cam.pixelViewport().w;
    s.orthographic = cam.orthographic;
    s.eye = cam.transform().position();
    s.forward = cam.transform().forward();
    s.nearClip = std::max(cam.nearClip, 1e-4f);
    if (cam.orthographic) {
        s.pixelsPerUnit = cam.orthographicSize > 0.0f ? height / (2.0f * cam.orthographicSize) : 0.0f;
    } else {
        const float tanHalf = std::tan(glm::radians(std::clamp(cam.fieldOfView, 0.01f, 179.0f)) * 0.5f);
        s.pixelsPerUnit = height / (2.0f * tanHalf);
    }
    return s;
}

size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0u) != 0x80u) ++n;
    return n;
}

}  // namespace

struct SceneRenderer::Impl {
    explicit Impl(Scene& s) : scene(s) {}
    Scene& scene;
    // Enabled renderers; each knows its slot here (for a swap-remove).
    std::vector<MeshRenderer*> renderers;
    // Renderers to redo and test again (null: removed since); each knows its slot here.
    std::vector<MeshRenderer*> moved;
    // Renderers removed while visible: they turn invisible at the next visibility phase.
    std::vector<Ref<MeshRenderer>> leaving;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<WorldText*> texts;
    std::set<std::string, std::less<>> warned;
    SceneDrawList list;
    // One camera's occluders and the renderers in its view, kept to reuse their memory from pass to pass.
    OcclusionMask occlusion;
    std::vector<MeshRenderer*> inView;

    // What the cameras saw at the last visibility phase: while it stays the same, unmoved renderers keep their answer.
    struct Seer {
        Ref<Camera> camera;
        Camera::Frustum frustum;
        unsigned mask = 0;
        bool operator==(const Seer& o) const {
            return camera.getUnchecked() == o.camera.getUnchecked() && mask == o.mask && frustum == o.frustum;
        }
    };
    std::vector<Seer> seers;

    void unqueue(MeshRenderer* r) {
        if (r->movedSlot_ < 0) return;
        moved[static_cast<size_t>(r->movedSlot_)] = nullptr;
        r->movedSlot_ = -1;
    }

    // Placement and bounds from the transform's kept world matrix, when they went stale.
    static void redo(const MeshRenderer* r) {
        if (!r->boundsStale_) return;
        r->boundsStale_ = false;
        ++r->boundsSerial_;
        r->world_ = r->transform().worldMatrix();
        const Mesh* mesh = r->meshData();
        r->bounds_ =
            mesh ? mesh->bounds.transformed(r->world_) : Bounds{glm::vec3(r->world_[3]), glm::vec3(r->world_[3])};
    }

    bool seen(const MeshRenderer* r) const {
        if (!r->activeAndEnabled()) return false;
        redo(r);
        const int layer = r->object()->layer();
        for (const Seer& seer : seers) {
            Camera* c = seer.camera.get();
            if (!c || !c->activeAndEnabled() || !c->seesLayer(layer)) continue;
            if (Camera::inside(seer.frustum, r->bounds_)) return true;
        }
        return false;
    }

    // Tests one renderer (still registered) and reports a change of its answer.
    void test(MeshRenderer* r) {
        const bool visible = seen(r);
        if (visible == r->visible_) return;
        r->visible_ = visible;
        notifyVisibility(r->object(), visible);
    }

    void leave() {
        // A handler may disable more renderers; those are settled in the same phase.
        for (int round = 0; round < 8 && !leaving.empty(); ++round) {
            std::vector<Ref<MeshRenderer>> batch;
            batch.swap(leaving);
            for (const Ref<MeshRenderer>& ref : batch) {
                MeshRenderer* r = ref.get();
                if (!r || r->registered_ || !r->visible_) continue;
                r->visible_ = false;
                notifyVisibility(r->object(), false);
            }
        }
    }
};

SceneRenderer::SceneRenderer(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::add(MeshRenderer* r) {
    if (!r || r->slot_ >= 0) return;
    r->slot_ = static_cast<int>(impl_->renderers.size());
    impl_->renderers.push_back(r);
    r->boundsStale_ = true;
    if (r->object()->hasVisibilityListener()) moved(r);
}

void SceneRenderer::remove(MeshRenderer* r) {
    if (!r || r->slot_ < 0) return;
    const size_t i = static_cast<size_t>(r->slot_);
    MeshRenderer* last = impl_->renderers.back();
    impl_->renderers[i] = last;
    last->slot_ = static_cast<int>(i);
    impl_->renderers.pop_back();
    r->slot_ = -1;
    impl_->unqueue(r);
    if (!r->visible_) return;
    if (r->object() && r->object()->hasVisibilityListener())
        impl_->leaving.emplace_back(r);  // its listeners hear it at the next phase
    else
        r->visible_ = false;
}

void SceneRenderer::moved(MeshRenderer* r) {
    if (!r || r->slot_ < 0 || r->movedSlot_ >= 0) return;
    r->movedSlot_ = static_cast<int>(impl_->moved.size());
    impl_->moved.push_back(r);
}

bool SceneRenderer::seenNow(const MeshRenderer* r) const { return r && impl_->seen(r); }

void SceneRenderer::addCamera(Camera* c) {
    if (c && std::find(impl_->cameras.begin(), impl_->cameras.end(), c) == impl_->cameras.end())
        impl_->cameras.push_back(c);
}
void SceneRenderer::removeCamera(Camera* c) { eraseValue(impl_->cameras, c); }
void SceneRenderer::addLight(Light* l) {
    if (l && std::find(impl_->lights.begin(), impl_->lights.end(), l) == impl_->lights.end())
        impl_->lights.push_back(l);
}
void SceneRenderer::removeLight(Light* l) { eraseValue(impl_->lights, l); }
void SceneRenderer::addText(WorldText* t) {
    if (t && std::find(impl_->texts.begin(), impl_->texts.end(), t) == impl_->texts.end()) impl_->texts.push_back(t);
}
void SceneRenderer::removeText(WorldText* t) { eraseValue(impl_->texts, t); }

const std::vector<Camera*>& SceneRenderer::cameras() const { return impl_->cameras; }

std::vector<Camera*> SceneRenderer::activeCameras() const {
    std::vector<Camera*> out;
    for (Camera* c : impl_->cameras)
        if (c->activeAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Light* SceneRenderer::sceneLight() const {
    Light* fallback = nullptr;
    for (Light* l : impl_->lights) {
        if (l->activeAndEnabled()) return l;
        if (!fallback && l->isAlive() && l->object() && l->object()->treeActive()) fallback = l;
    }
    return fallback;
}

void SceneRenderer::warnOnce(const std::string& text) {
    if (impl_->warned.insert(text).second) logWarning(text);
}

size_t SceneRenderer::rendererCount() const { return impl_->renderers.size(); }

void SceneRenderer::updateVisibility() {
    Impl& im = *impl_;
    im.leave();
    std::vector<Impl::Seer> seers;
    for (Camera* c : activeCameras()) seers.push_back({Ref<Camera>(c), c->frustum(), c->cullMask});
    const bool camerasChanged = seers != im.seers;
    im.seers = std::move(seers);

    // The renderers to test, in the order of the renderer list (the order handlers have always been told in).
    std::vector<MeshRenderer*> queued;
    queued.swap(im.moved);
    for (MeshRenderer* r : queued)
        if (r) r->movedSlot_ = -1;
    if (camerasChanged) {
        queued.clear();
        for (MeshRenderer* r : im.renderers)
            if (r->object()->hasVisibilityListener()) queued.push_back(r);
    } else {
        queued.erase(std::remove(queued.begin(), queued.end(), nullptr), queued.end());
        std::sort(queued.begin(), queued.end(),
                  [](const MeshRenderer* a, const MeshRenderer* b) { return a->slot_ < b->slot_; });
    }
    // Bounds first, all from the placements before any handler runs.
    for (MeshRenderer* r : queued) Impl::redo(r);
    std::vector<Ref<MeshRenderer>> batch(queued.begin(), queued.end());
    for (const Ref<MeshRenderer>& ref : batch) {
        MeshRenderer* r = ref.get();
        if (!r || !r->registered_) continue;  // removed by an earlier handler: settled by leave()
        im.test(r);
    }
    im.leave();
}

const SceneDrawList& SceneRenderer::build() {
    SceneDrawList& list = impl_->list;
    list.passes.clear();
    list.overInterface.clear();
    list.texts.clear();

    std::vector<ParticleSystem*> emitters = emittersInTreeOrder();
    Light* light = sceneLight();
    for (Camera* cam : activeCameras()) {
        CameraPass pass;
        pass.view = cam->viewMatrix();
        pass.projection = cam->projectionMatrix();
        pass.viewport = cam->pixelViewport();
        pass.clear = clearOf(cam->clear);
        pass.background = cam->backgroundColor;
        pass.cameraPosition = cam->transform().position();
        if (light) {
            pass.lightOn = light->activeAndEnabled();
            pass.lightDirection = light->transform().forward();
            pass.lightColor = glm::vec3(light->color) * light->intensity;
            pass.ambient = glm::vec3(light->ambient);
            pass.fog = light->fog;
            pass.fogColor = glm::vec3(light->fogColor);
            pass.fogStart = light->fogStart;
            pass.fogEnd = light->fogEnd;
        }

        const Camera::Frustum frustum = cam->frustum();
        const ScreenScale scale = screenScale(*cam);
        std::vector<std::pair<float, MeshDraw>> transparent;
        // The renderers in view, and the occluders among them; then what the occluders hide is left out.
        OcclusionMask& occlusion = impl_->occlusion;
        occlusion.begin(pass.view, pass.projection, pass.viewport, std::max(cam->nearClip, 1e-4f), frustum);
        std::vector<MeshRenderer*>& inView = impl_->inView;
        inView.clear();
        for (MeshRenderer* r : impl_->renderers) {
            if (!r->activeAndEnabled() || !cam->seesLayer(r->object()->layer())) continue;
            const Mesh* mesh = r->meshData();
            if (!mesh || mesh->indices.empty()) continue;
            Impl::redo(r);
            if (!Camera::inside(frustum, r->bounds_)) continue;
            inView.push_back(r);
            if (r->occluder && mesh->fillsBounds) {
                const Shader shader = r->sharedMaterial()->shader;
                if (shader == Shader::Lit || shader == Shader::Unlit) occlusion.addOccluder(mesh->bounds, r->world_);
            }
        }
        const bool occluded = !occlusion.empty();
        if (occluded) occlusion.finish();
        const uint64_t mask = occlusion.generation();
        for (MeshRenderer* r : inView) {
            const glm::mat4& world = r->world_;
            const Bounds& wb = r->bounds_;
            if (occluded) {
                // An object that stayed put behind the same mask keeps its answer.
                if (r->occludedMask_ != mask || r->occludedBounds_ != r->boundsSerial_) {
                    r->occludedAnswer_ = occlusion.hides(wb);
                    r->occludedMask_ = mask;
                    r->occludedBounds_ = r->boundsSerial_;
                }
                if (r->occludedAnswer_) continue;
            }
            const Mesh* mesh = r->meshData();
            const Material& m = *r->sharedMaterial();
            MeshDraw d;
            d.mesh = mesh->coarser ? mesh->forPixels(scale.pixelsAcross(wb)) : mesh;
            d.world = world;
            d.shader = m.shader;
            d.color = m.color;
            d.emission = m.emission;
            d.dissolve = m.shader == Shader::Dissolve ? m.getFloat("_DissolveCutoff", 1.0f) : 1.0f;
            d.background = r->occluder;
            if (m.shader == Shader::Transparent) {
                glm::vec3 off = wb.center() - pass.cameraPosition;
                transparent.emplace_back(glm::dot(off, off), d);
            } else {
                pass.opaque.push_back(d);
            }
        }
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        pass.transparent.reserve(transparent.size());
        for (auto& [dist, d] : transparent) pass.transparent.push_back(d);

        for (ParticleSystem* ps : emitters) {
            if (!ps->activeAndEnabled() || !cam->seesLayer(ps->object()->layer())) continue;
            for (const ParticleSystem::Particle& p : ps->particles()) {
                if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
                pass.billboards.push_back({ps->worldPosition(p), p.size, p.color});
            }
        }
        if (const SceneObject* after = cam->overInterface.get()) {
            // The interface under it stays visible around the models, and the scene's depth must not hide them.
            pass.clear = CameraPass::Clear::Depth;
            list.overInterface.push_back({std::move(pass), after});
        } else {
            list.passes.push_back(std::move(pass));
        }
    }

    // World texts face the screen at the size the main camera sees them.
    if (Camera* main = Camera::main()) {
        glm::vec4 vp = main->pixelViewport();
        ClipRect clip;
        clip.enabled = true;
        clip.rect = {{vp.x, vp.y}, {vp.x + vp.z, vp.y + vp.w}};
        float tanHalf = std::tan(glm::radians(std::clamp(main->fieldOfView, 0.01f, 179.0f)) * 0.5f);
        for (WorldText* t : impl_->texts) {
            if (!t->activeAndEnabled() || t->text.empty() || !main->seesLayer(t->object()->layer())) continue;
            glm::vec3 s = main->worldToScreen(t->transform().position());
            if (s.z < main->nearClip || s.z > main->farClip) continue;
            float worldHeight = t->size * std::fabs(t->transform().lossyScale().y);
            float viewHeight = main->orthographic ? 2.0f * main->orthographicSize : 2.0f * tanHalf * s.z;
            if (viewHeight <= 0.0f) continue;
            float px = worldHeight / viewHeight * vp.w;
            if (px < 1.0f) continue;
            TextCmd cmd;
            cmd.text = t->text;
            cmd.size = px;
            float halfW = px * (static_cast<float>(codePoints(t->text)) + 2.0f) * 0.5f;
            cmd.rect = {{s.x - halfW, s.y - px}, {s.x + halfW, s.y + px}};
            cmd.alignment = ui::TextAlignment::MiddleCenter;
            cmd.wrap = false;
            cmd.colour = t->color;
            cmd.clip = clip;
            cmd.outline = t->outline;
            cmd.outlineColour = t->outlineColor;
            cmd.outlineWidth = std::clamp(px * 0.06f, 1.0f, 3.0f);
            list.texts.push_back(std::move(cmd));
        }
    }
    return list;
}

}  // namespace engine::render
