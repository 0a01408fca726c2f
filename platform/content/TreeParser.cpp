/*
 * Turns the object paths of content values into node indices of tree_. componentOwner goes through
 * objectIndex, so a bad path fails there first, and fail() throws, so a returned index is always a
 * found node.
 */
#include "platform/content/TreeParser.h"

#include <algorithm>

#include "platform/content/TemplateAssembly.h"
#include "platform/core/Registry.h"

namespace cw {

int TreeParser::objectIndex(const std::string& path) {
    if (base_ < 0 && (path.empty() || path == "."))
        fail("there are several roots here: start the path with a root's name");
    const int index = findNode(tree_, path, base_);
    if (index < 0) fail("no object \"" + path + "\"");
    return index;
}

int TreeParser::componentOwner(const std::string& path, bool (*matches)(const Component&),
                               std::type_index kind) {
    const int index = objectIndex(path);
    const auto& components = tree_.nodes[static_cast<std::size_t>(index)].components;
    // No live component exists yet, so each type's sample instance is tested; a class derived from
    // the wanted one matches too.
    const bool found =
        std::any_of(components.begin(), components.end(),
                    [&](const TemplateComponent& c) { return matches(*c.type->sample); });
    if (!found) {
        const ComponentType* wanted = Registry::find(kind);
        fail("\"" + path + "\" has no " + (wanted ? wanted->name : std::string("such")) +
             " component");
    }
    return index;
}

}  // namespace cw
