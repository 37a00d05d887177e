#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
class Scene;

// An immutable tree of named objects with transforms and components (with field values), read from JSON:
// { "name": "...", "active": true, "tag": "", "layer": 0, "position": [x,y,z], "euler": [x,y,z],
//   "scale": [x,y,z], "components": [ { "type": "Name", "enabled": true, "fields": { ... } } ],
//   "children": [ ... ] }
class Template {
public:
    struct Node;
    ~Template();

    // Parses the JSON text; on an error returns null and `error` says why.
    static std::shared_ptr<const Template> parse(std::string_view json, std::string name, std::string* error);

    const std::string& name() const { return name_; }
    const Node& root() const { return *root_; }

private:
    Template() = default;
    std::string name_;
    std::unique_ptr<Node> root_;
};

// Builds a copy of a template under `parent` (null: a scene root), named "<name>(Clone)". The whole copy is
// built first (objects, components, fields, references), then creation and enable hooks run depth first.
// A null template logs an error and yields null.
SceneObject* instantiate(Scene& scene, const std::shared_ptr<const Template>& tpl, SceneObject* parent);
// Deep-copies a live object (declared fields only), remapping references inside the copied tree.
SceneObject* cloneObject(Scene& scene, const SceneObject& source, SceneObject* parent);

}  // namespace engine
