/*
 * Connects mesh and world-text components to the scene renderer, and turns a mesh renderer's text
 * fields into the mesh and material to draw. This happens lazily: resolve() compares the fields
 * with the values last used, and the getters call it first, so an edited field takes effect at the
 * next access. The material may be shared with other renderers until material() makes a private
 * copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/SceneRenderer.h"

namespace engine::render {

STRATA_REGISTER_COMPONENT(MeshRenderer);
STRATA_REGISTER_COMPONENT(WorldText);

namespace {

// Without an engine there is no record of past warnings, so the text is simply logged each time.
void warnOnce(const std::string& text) {
    if (Engine* e = Engine::currentOrNull())
        e->sceneRenderer().warnOnce(text);
    else
        logWarning(text);
}

Shader shaderNamed(const std::string& name) {
    int s = shaderFromName(name);
    if (s >= 0) return static_cast<Shader>(s);
    warnOnce("[engine] MeshRenderer: unknown shader \"" + name + "\", drawing it lit");
    return Shader::Lit;
}

}  // namespace

MeshRenderer::~MeshRenderer() {
    if (!registered_) return;
    visible_ = false;  // nothing to report to an object that is going away
    if (Engine* e = Engine::currentOrNull()) e->sceneRenderer().remove(this);
}

void MeshRenderer::fields(FieldVisitor& v) {
    v.field("mesh", mesh);
    v.field("material", materialPath);
    v.field("color", color);
    v.field("shader", shader);
    v.field("castShadows", castShadows);
    v.field("occluder", occluder);
}

void MeshRenderer::onCreate() { resolve(); }

void MeshRenderer::onEnable() {
    if (registered_) return;
    if (Engine* e = Engine::currentOrNull()) {
        e->sceneRenderer().add(this);
        registered_ = true;
    }
}

void MeshRenderer::onDisable() {
    if (!registered_) return;
    if (Engine* e = Engine::currentOrNull()) e->sceneRenderer().remove(this);
    registered_ = false;
}

// onDisable() clears registered_, so a destroy that follows a disable does nothing more.
void MeshRenderer::onDestroy() { onDisable(); }

// The renderer hears of moves only for objects with a visibility listener; for others isVisible()
// works out the answer when asked.
void MeshRenderer::onPlacementChanged() {
    boundsStale_ = true;
    if (!registered_ || !object()->hasVisibilityListener()) return;
    if (Engine* e = Engine::currentOrNull()) e->sceneRenderer().moved(this);
}

// The stored flag serves objects with a listener and unregistered renderers; otherwise the scene
// renderer is asked afresh.
bool MeshRenderer::isVisible() const {
    if (!registered_ || object()->hasVisibilityListener()) return visible_;
    Engine* e = Engine::currentOrNull();
    return e && e->sceneRenderer().seenNow(this);
}

void MeshRenderer::resolve() const {
    if (!mesh_ || mesh != meshName_) {
        auto m = primitiveMesh(mesh);
        if (!m) {
            warnOnce("[engine] MeshRenderer: unknown mesh \"" + mesh + "\", drawing a box");
            m = primitiveMesh("box");
        }
        // On the first resolve there is no earlier mesh whose bounds could be out of date, so no
        // change is reported.
        const bool changed = mesh_ != nullptr;
        mesh_ = std::move(m);
        // The name is recorded even when the box stood in for it, so an unknown mesh is not looked
        // up again until the field changes.
        meshName_ = mesh;
        if (changed) const_cast<MeshRenderer*>(this)->onPlacementChanged();  // other bounds
    }
    // The path is remembered before loading, so a missing asset is not retried at each access,
    // only when the path changes.
    if (!materialResolved_ || materialPath != materialFrom_) {
        materialResolved_ = true;
        materialFrom_ = materialPath;
        material_.reset();
        ownMaterial_ = false;
        if (!materialPath.empty()) {
            if (Engine* e = Engine::currentOrNull()) material_ = e->assets().loadMaterial(materialPath);
            if (!material_)
                warnOnce("[engine] MeshRenderer: no material \"" + materialPath + "\", using its own colour");
        }
        fromFields_ = false;
        if (!material_) {
            material_ = std::make_shared<Material>();
            material_->color = color;
            material_->shader = shaderNamed(shader);
            // Made here from the fields, so material() can hand it out without copying.
            ownMaterial_ = true;
            fromFields_ = true;
            colorFrom_ = color;
            shaderFrom_ = shader;
        }
    } else if (fromFields_) {
        // Compared with the last field value, not with the material: a colour written through
        // material() stays until the field itself changes. Loaded or assigned materials skip this
        // branch and ignore both fields.
        if (color != colorFrom_) {
            material_->color = color;
            colorFrom_ = color;
        }
        if (shader != shaderFrom_) {
            material_->shader = shaderNamed(shader);
            shaderFrom_ = shader;
        }
    }
}

const Mesh* MeshRenderer::meshData() const {
    resolve();
    return mesh_.get();
}

void MeshRenderer::setMesh(std::shared_ptr<const Mesh> m) {
    mesh_ = m ? std::move(m) : primitiveMesh("box");
    // Marks the current name as settled, so resolve() keeps this mesh until the name field is
    // edited.
    meshName_ = mesh;
    onPlacementChanged();  // other bounds
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    resolve();
    return material_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    resolve();  // settle the fields first, so they do not replace this material later
    // Null keeps the current material, so material_ is never empty after a resolve.
    if (!m) return;
    material_ = std::move(m);
    ownMaterial_ = false;
    fromFields_ = false;
}

// Copies a shared material on the first call, so edits reach this renderer alone. Do not hold the
// reference for long: setSharedMaterial() or a changed path swaps the object out.
Material& MeshRenderer::material() {
    resolve();
    if (!ownMaterial_) {
        material_ = std::make_shared<Material>(*material_);
        ownMaterial_ = true;
        fromFields_ = false;
    }
    return *material_;
}

Bounds MeshRenderer::worldBounds() const {
    resolve();
    // mesh_ cannot be null here, as resolve() falls back to the box.
    return mesh_->bounds.transformed(transform().worldMatrix());
}

WorldText::~WorldText() {
    if (!registered_) return;
    if (Engine* e = Engine::currentOrNull()) e->sceneRenderer().removeText(this);
}

// Registers at creation, not on enabling as MeshRenderer does. Without an engine registered_ stays
// false, so the removal paths do nothing.
void WorldText::onCreate() {
    if (registered_) return;
    if (Engine* e = Engine::currentOrNull()) {
        e->sceneRenderer().addText(this);
        registered_ = true;
    }
}

void WorldText::onDestroy() {
    if (!registered_) return;
    if (Engine* e = Engine::currentOrNull()) e->sceneRenderer().removeText(this);
    registered_ = false;
}

}  // namespace engine::render
