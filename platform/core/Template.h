#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cw {

class Component;
class ComponentType;
class GameObject;

// The objects of one instance, by node index, so that references inside a template resolve
// to the new copies.
class InstanceMap {
public:
    virtual ~InstanceMap() = default;
    virtual GameObject* node(int index) const = 0;
};

// A field value checked when the content was loaded, applied to each new instance.
using FieldApplier = std::function<void(Component&, const InstanceMap&)>;

struct TemplateComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldApplier> fields;
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;  // local
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    int parent = -1;  // index of an earlier node; -1 for a root
    std::vector<TemplateComponent> components;
};

// A checked, ready-to-build object tree: a template ("Prefabs/...") or a scene. Building one
// cannot fail, so nothing half-built ever reaches the scene.
struct Template {
    std::string path;
    std::vector<TemplateNode> nodes;
};

using TemplatePtr = std::shared_ptr<const Template>;

}  // namespace cw
