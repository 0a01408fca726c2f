#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Message.h"
#include "platform/core/Template.h"

namespace cw {

class Component;
class GameObject;
class FieldParser;

// What the content loader knows of a field: its name and how to read a content value for it.
// `parse` checks the value when the content loads (throwing ContentError on a bad one) and
// returns what sets it on each new instance.
struct FieldInfo {
    std::string name;
    std::function<FieldApplier(const nlohmann::json&, FieldParser&)> parse;
};

// A named message or an animation event: both reach the same methods by name.
struct MessageInfo {
    std::string name;
    std::size_t hash;
    enum class Arg { None, Int, Float, String } arg;
    bool animationEvent;
    std::function<void(Component&, const MessageArg&)> call;
};

// One registered component class: the single declaration of its fields, named messages
// and animation events, plus which frame hooks it overrides (so the frame skips the rest).
class ComponentType {
public:
    std::string name;
    std::type_index cppType = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> create;
    std::shared_ptr<const Component> sample;  // one instance, to test what class it is
    std::vector<FieldInfo> fields;
    std::vector<MessageInfo> messages;
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasTrigger = false;

    const FieldInfo* field(std::string_view fieldName) const;
    const MessageInfo* message(std::string_view messageName, std::size_t hash) const;
};

std::size_t messageHash(std::string_view name);

}  // namespace cw
