/*
 * Turns an object's placement and a set of lens settings into view and projection matrices, and
 * derives screen conversions, picking rays and box visibility tests. The matrices are not cached:
 * they are rebuilt from the transform, the fields and the current screen size on each call. Screen
 * size feeds pixelViewport, then aspect, and through it both the projection and the way back from
 * screen to world. onCreate enters the camera in the scene renderer's list, which main() searches;
 * onDestroy or the destructor takes it out again.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/SceneRenderer.h"

namespace engine::render {

STRATA_REGISTER_COMPONENT(Camera);

namespace {

// Stands for "the template did not give this list" (an empty list is a real answer: no layers).
const std::string kUnset = "\x01unset";

// Unknown names are logged and skipped, so a list holding nothing but unknown names gives 0: as an
// include list that draws no layers, as an exclude list it removes none.
uint32_t maskOfNames(const std::vector<std::string>& names, std::string_view where) {
    uint32_t m = 0;
    for (const std::string& n : names) {
        int layer = layers::nameToLayer(n);
        if (layer < 0) {
            logWarning("[engine] Camera " + std::string(where) + ": unknown layer \"" + n + "\"");
            continue;
        }
        m |= layers::bit(layer);
    }
    return m;
}

// The camera's placement without scale (a scaled camera object does not stretch the picture).
glm::mat4 cameraToWorld(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.rotation());
    m[3] = glm::vec4(t.position(), 1.0f);
    return m;
}

}  // namespace

// Covers a camera deleted while still registered, which would otherwise leave a dangling pointer
// in the renderer's list. After onDestroy the flag is false and nothing is removed twice.
Camera::~Camera() {
    if (!registered_) return;
    if (Engine* e = Engine::currentOrNull()) e->sceneRenderer().removeCamera(this);
}

// With no current engine the flag stays false, so a later call can still register the camera.
void Camera::onCreate() {
    if (registered_) return;
    if (Engine* e = Engine::currentOrNull()) {
        e->sceneRenderer().addCamera(this);
        registered_ = true;
    }
}

void Camera::onDestroy() {
    if (!registered_) return;
    if (Engine* e = Engine::currentOrNull()) e->sceneRenderer().removeCamera(this);
    registered_ = false;
}

void Camera::fields(FieldVisitor& v) {
    v.field("orthographic", orthographic);
    v.field("fieldOfView", fieldOfView);
    v.field("orthographicSize", orthographicSize);
    v.field("nearClip", nearClip);
    v.field("farClip", farClip);
    v.field("depth", depth);
    // The mask travels as a number in copies; templates usually name layers instead.
    int m = static_cast<int>(cullMask);
    v.field("cullMask", m);
    // The cast to int and back keeps all 32 bits: 0xFFFFFFFF travels as -1 and returns unchanged.
    cullMask = static_cast<uint32_t>(m);
    std::vector<std::string> include{kUnset}, exclude{kUnset};
    v.field("cullingLayers", include);
    v.field("excludeLayers", exclude);
    std::string_view where = object() ? std::string_view(object()->name()) : std::string_view("?");
    // Order matters: an include list replaces the numeric mask, then the exclude list clears bits
    // from the result. Including A and B while excluding B leaves only A.
    if (include.size() != 1 || include[0] != kUnset) cullMask = maskOfNames(include, where);
    if (exclude.size() != 1 || exclude[0] != kUnset) cullMask &= ~maskOfNames(exclude, where);
    v.field("clear", clear);
    v.field("backgroundColor", backgroundColor);
    v.field("viewport", viewport);
    v.field("overInterface", overInterface);
}

glm::vec2 Camera::screenSize() {
    if (Engine* e = Engine::currentOrNull())
        return {static_cast<float>(std::max(1, e->device().screenWidth)),
                static_cast<float>(std::max(1, e->device().screenHeight))};
    return {1.0f, 1.0f};
}

// On a 1920x1080 screen, a viewport of (0.5, 0, 0.5, 1) gives (960, 0, 960, 1080), the right half.
glm::vec4 Camera::pixelViewport() const {
    glm::vec2 s = screenSize();
    return {viewport.x * s.x, viewport.y * s.y, viewport.z * s.x, viewport.w * s.y};
}

float Camera::aspect() const {
    glm::vec4 vp = pixelViewport();
    return vp.w > 0.0f && vp.z > 0.0f ? vp.z / vp.w : 1.0f;
}

glm::mat4 Camera::viewMatrix() const { return glm::inverse(cameraToWorld(transform())); }

glm::mat4 Camera::projectionMatrix() const {
    // The camera's frame looks along +z; GL's eye space looks along -z. Mirroring z here is the one flip between
    // the scene's handedness and GL's.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // Near must stay above zero for the perspective divide, and far must lie beyond near, since
    // the projection divides by their difference. With nearClip 0.1 and farClip 0, far becomes
    // 0.101.
    float n = std::max(nearClip, 1e-4f);
    float f = std::max(farClip, n + 1e-3f);
    float a = aspect();
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-6f);
        return glm::orthoRH_NO(-h * a, h * a, -h, h, n, f) * flipZ;
    }
    float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
    return glm::perspectiveRH_NO(fov, a, n, f) * flipZ;
}

glm::vec3 Camera::worldToScreen(const glm::vec3& world) const {
    glm::vec4 local = viewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * local;
    float w = clip.w;
    // In perspective, w is the distance along forward, so a point level with the camera would
    // divide by zero. Keeping the sign matters: behind the camera w is negative and x, y come out
    // mirrored, so callers should check z before using them.
    if (std::fabs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    glm::vec4 vp = pixelViewport();
    return {vp.x + (ndc.x * 0.5f + 0.5f) * vp.z, vp.y + (ndc.y * 0.5f + 0.5f) * vp.w, local.z};
}

glm::vec3 Camera::screenToWorld(glm::vec2 screen, float dist) const {
    glm::vec4 vp = pixelViewport();
    glm::vec2 ndc((vp.z > 0.0f ? (screen.x - vp.x) / vp.z : 0.5f) * 2.0f - 1.0f,
                  (vp.w > 0.0f ? (screen.y - vp.y) / vp.w : 0.5f) * 2.0f - 1.0f);
    glm::vec3 local;
    if (orthographic) {
        local = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, dist};
    } else {
        float t = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
        local = {ndc.x * t * aspect() * dist, ndc.y * t * dist, dist};
    }
    return glm::vec3(cameraToWorld(transform()) * glm::vec4(local, 1.0f));
}

// Rays start on the near plane, not at the camera. Orthographic rays all run parallel to forward;
// perspective rays fan out from the camera's position.
Ray Camera::screenPointToRay(glm::vec2 screen) const {
    Ray r;
    r.origin = screenToWorld(screen, nearClip);
    if (orthographic) {
        r.direction = glm::normalize(transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
    } else {
        glm::vec3 d = screenToWorld(screen, 1.0f) - transform().position();
        r.direction = glm::length(d) > 0.0f ? glm::normalize(d) : transform().forward();
    }
    return r;
}

Camera::Frustum Camera::frustum() const {
    // Row combinations of view-projection (the clip volume -w <= x, y, z <= w).
    glm::mat4 m = projectionMatrix() * viewMatrix();
    // glm indexes columns first, so a row is gathered across the four columns. The planes come out
    // as left, right, bottom, top, near, far and are not normalised: only the sign of a plane test
    // is meaningful, not its size.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    return {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool Camera::inside(const Frustum& f, const Bounds& b) {
    // A box is out when even its corner furthest along some plane's normal is behind that plane.
    for (const glm::vec4& p : f) {
        glm::vec3 far(p.x >= 0.0f ? b.max.x : b.min.x, p.y >= 0.0f ? b.max.y : b.min.y,
                      p.z >= 0.0f ? b.max.z : b.min.z);
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
    }
    // A box just outside an edge or corner of the volume may be behind no single plane and still
    // pass.
    return true;
}

bool Camera::sees(const Bounds& b) const { return inside(frustum(), b); }

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    Camera* first = nullptr;
    // The loop goes on after finding a fallback, because a tagged camera later in the list still
    // wins. The tag is tested before overInterface, so it wins there too.
    for (Camera* c : e->sceneRenderer().cameras()) {
        if (!c->activeAndEnabled()) continue;
        if (c->object()->tag() == "MainCamera") return c;
        // A camera drawn over the interface shows a model inside a window, never the view of the scene.
        if (!first && !c->overInterface.get()) first = c;
    }
    return first;
}

}  // namespace engine::render
