#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::render {

class Camera;
class Light;
class MeshRenderer;
class WorldText;

// What the backend draws of the 3D scene for one camera, back to front by camera depth.
struct MeshDraw {
    const Mesh* mesh = nullptr;  // owned by a renderer or the primitive cache, alive for the frame
    glm::mat4 world{1.0f};
    Shader shader = Shader::Lit;
    glm::vec4 color{1.0f};
    glm::vec4 emission{0.0f};
    float dissolve = 1.0f;  // "_DissolveCutoff" of Dissolve materials: 1 whole, 0 gone
    // A large piece at the back (an occluder): drawn after the other opaque draws, whose depth then spares the
    // pixels of it they cover.
    bool background = false;
};

struct Billboard {  // particles: camera-facing squares
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
};

struct CameraPass {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 viewport{0.0f};  // pixels x, y, w, h
    enum class Clear { Color, Depth, None } clear = Clear::Color;
    glm::vec4 background{0.0f};
    glm::vec3 cameraPosition{0.0f};
    // Light (direction the light travels, world space).
    bool lightOn = true;
    glm::vec3 lightDirection{0.3f, -1.0f, 0.5f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.4f};
    bool fog = false;
    glm::vec3 fogColor{0.6f};
    float fogStart = 10.0f, fogEnd = 50.0f;
    std::vector<MeshDraw> opaque;       // front to back is not required
    std::vector<MeshDraw> transparent;  // back to front
    std::vector<Billboard> billboards;
};

// A pass drawn over the interface, right after the graphics of `after` and its descendants (see
// Camera::overInterface); its clear is always Depth.
struct InterfacePass {
    CameraPass pass;
    const SceneObject* after = nullptr;  // alive for the frame
};

struct SceneDrawList {
    std::vector<CameraPass> passes;  // under the interface
    // Over the interface, in camera depth order; empty in most frames.
    std::vector<InterfacePass> overInterface;
    // World texts projected through the main camera, drawn after every pass (screen pixels).
    std::vector<TextCmd> texts;
};

// The 3D frontend: knows the enabled renderers, tests their bounds against the cameras (the visibility phase)
// and builds the draw list the backend draws. Headless runs use the same tests, so visibility is deterministic.
class SceneRenderer {
public:
    explicit SceneRenderer(Scene& scene);
    ~SceneRenderer();

    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    // The placement, layer or mesh of a renderer with a visibility listener changed: it is tested again at the next
    // visibility phase. Only these, new ones and, after a change of the cameras, all of them are tested.
    void moved(MeshRenderer* r);
    // Whether the cameras of the last visibility phase see the renderer as it is placed now.
    bool seenNow(const MeshRenderer* r) const;

    // Cameras, lights and world texts register from creation to destruction (enabled or not, in creation
    // order); the queries filter them by enabled and active.
    void addCamera(Camera* c);
    void removeCamera(Camera* c);
    void addLight(Light* l);
    void removeLight(Light* l);
    void addText(WorldText* t);
    void removeText(WorldText* t);
    // Every registered camera, enabled or not, in creation order.
    const std::vector<Camera*>& cameras() const;
    // The enabled cameras on active objects by depth (creation order among equal depths).
    std::vector<Camera*> activeCameras() const;
    // The light that lights the scene: the first enabled one on an active object, else the first on an active
    // object (its ambient light and fog still apply); null for none.
    Light* sceneLight() const;
    // Logs a warning the first time this text comes up in this engine's run.
    void warnOnce(const std::string& text);

    // The frame's visibility phase: every enabled renderer on an active object is tested against every enabled, active
    // camera that draws its layer; a change of the answer calls onVisibilityChange on the renderer's object's
    // components. A renderer starts invisible. Only renderers whose object has a listener are tested, and each only
    // when it moved (or its layer or mesh changed) or when a camera changed (moved, turned, another view, mask or
    // activity): the phase costs what changed, not the size of the scene.
    void updateVisibility();
    // Builds the cameras' passes (layer and frustum culled), under or over the interface, and the projected
    // world texts.
    const SceneDrawList& build();
    size_t rendererCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
