#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

// Draws one mesh with one material at its object's world transform, on its object's layer.
// Templates give either a shared material asset ("material": "Materials/White") or an own one from "color"
// and "shader". `mesh` is a built-in shape name (Mesh.h).
class MeshRenderer : public Component {
    STRATA_COMPONENT(MeshRenderer)
public:
    std::string mesh = "box";
    std::string materialPath;  // "Materials/<name>" asset, shared; empty: own material
    glm::vec4 color{1.0f};
    std::string shader = "Lit";
    bool castShadows = false;  // kept for templates; no shadows are drawn
    // A large opaque piece (a wall, a slab of ground) that may hide the objects behind it: those are then left out
    // of the draw. Only meshes that fill their bounds (box, quad, plane) drawn Lit or Unlit serve.
    bool occluder = false;

    ~MeshRenderer() override;
    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onPlacementChanged() override;

    // The shape drawn. Changing `mesh` or `materialPath` later takes effect at the next use, and so do `color`
    // and `shader` while the renderer draws with the own material they made.
    const Mesh* meshData() const;
    void setMesh(std::shared_ptr<const Mesh> m);

    // The material in use; shared with other renderers when it came from an asset.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy, made from the shared one on first use.
    Material& material();

    Bounds worldBounds() const;
    // Visible to at least one camera. For a renderer whose object has a visibility listener, the answer of the last
    // visibility check (the one its listeners heard); for any other, worked out when asked, against the cameras of
    // the last check. A disabled renderer no one listens to is not visible.
    bool isVisible() const;

private:
    friend class SceneRenderer;
    // Brings the mesh and material up to date with the fields (lazily: hooks of other components may ask first).
    void resolve() const;
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable std::shared_ptr<Material> material_;
    mutable std::string meshName_;      // the name mesh_ was resolved from
    mutable std::string materialFrom_;  // the path material_ was resolved from
    mutable bool materialResolved_ = false;
    mutable bool fromFields_ = false;  // material_ was made from color and shader
    mutable glm::vec4 colorFrom_{1.0f};
    mutable std::string shaderFrom_;
    mutable bool ownMaterial_ = false;
    bool visible_ = false;
    bool registered_ = false;
    // The renderer's place in the scene renderer's lists (-1: not there).
    int slot_ = -1;
    int movedSlot_ = -1;  // waiting to have its bounds redone and be tested again
    // Placement and bounds as last redone; stale after a move or a new mesh, redone when next needed.
    mutable glm::mat4 world_{1.0f};
    mutable Bounds bounds_;
    mutable bool boundsStale_ = true;
    mutable uint64_t boundsSerial_ = 0;  // counts the redos of bounds_
    // The last occlusion answer: hidden or not, for these bounds (their serial) behind that mask (its generation).
    bool occludedAnswer_ = false;
    uint64_t occludedBounds_ = 0;
    uint64_t occludedMask_ = 0;
};

// A line of text floating in the scene: its transform's position is the text's centre, its world height is `size`
// times the transform's world y scale. Drawn over the 3D scene (no depth test), facing the screen.
class WorldText : public Component {
    STRATA_COMPONENT(WorldText)
public:
    std::string text;
    float size = 0.1f;  // world units of the em height
    glm::vec4 color{1.0f};
    bool outline = true;
    glm::vec4 outlineColor{0.1f, 0.08f, 0.05f, 0.85f};

    ~WorldText() override;
    void onCreate() override;
    void onDestroy() override;

    void fields(FieldVisitor& v) override {
        v.field("text", text);
        v.field("size", size);
        v.field("color", color);
        v.field("outline", outline);
        v.field("outlineColor", outlineColor);
    }

private:
    bool registered_ = false;
};

}  // namespace engine::render
