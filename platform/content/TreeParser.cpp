#include "platform/content/TreeParser.h"

#include "platform/content/Compose.h"
#include "platform/core/Registry.h"

namespace cw {

int TreeParser::objectIndex(const std::string& path) {
    if (base_ < 0 && (path.empty() || path == "."))
        fail("there are several roots here: start the path with a root's name");
    const int index = findNode(tree_, path, base_);
    if (index < 0) fail("no object \"" + path + "\"");
    return index;
}

int TreeParser::componentOwner(const std::string& path, std::type_index type) {
    const int index = objectIndex(path);
    const auto& components = tree_.nodes[static_cast<std::size_t>(index)].components;
    for (const TemplateComponent& c : components)
        if (c.type->cppType == type) return index;
    // A reference to a base class (Collider, say) cannot be matched by name here; it reads as
    // the first component of that class on the new object.
    const ComponentType* wanted = Registry::find(type);
    if (wanted) fail("\"" + path + "\" has no " + wanted->name + " component");
    if (components.empty()) fail("\"" + path + "\" has no components");
    return index;
}

}  // namespace cw
