/*
 * Keeps one process-wide table of component types, made on first use and searched by name through
 * the map or by C++ type in a linear scan.
 */
#include "platform/core/Registry.h"

namespace cw {

std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& Registry::byName() {
    static std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types;
    return types;
}

const ComponentType* Registry::find(std::string_view name) {
    auto it = byName().find(name);
    return it == byName().end() ? nullptr : it->second.get();
}

const ComponentType* Registry::find(std::type_index type) {
    for (const auto& [name, t] : byName())
        if (t->cppType == type) return t.get();
    return nullptr;
}

}  // namespace cw
