/*
 * Lets a component class describe itself once and keeps the result for lookup. Registry::add makes
 * a ComponentType, fills in its factory, sample and hook flags, then hands a TypeBuilder to
 * T::declare, whose chained calls append fields, messages and events. Member pointers are wrapped
 * in lambdas that cast the Component back to T, so later callers need only a name and a Component.
 * The finished type is owned by the name map and is also reachable through a static pointer per
 * class.
 */
#pragma once
#include <concepts>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Type.h"

namespace cw {

// Builds the one declaration of a component class: `static void declare(TypeBuilder<T>&)`.
// Fields and methods may be T's own or inherited from a base of T (`Owner`).
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class F, class Owner>
    requires std::derived_from<T, Owner> TypeBuilder& field(const char* name, F Owner::*member) {
        // The applier captures the parsed value, so one content value can be assigned to many
        // instances without reading the JSON again. The cast is unchecked: the component passed in
        // must really be a T, as those made by this type's create are.
        type_.fields.push_back({name, [member](const nlohmann::json& value, FieldParser& parser) {
                                    auto apply = FieldCodec<F>::parse(value, parser);
                                    return FieldApplier(
                                        [member, apply](Component& c, const InstanceMap& map) {
                                            apply(static_cast<T&>(c).*member, map);
                                        });
                                }});
        return *this;
    }

    template <class Owner>
    requires std::derived_from<T, Owner> TypeBuilder& message(const char* name,
                                                              void (Owner::*method)()) {
        return add(name, MessageInfo::Arg::None, false,
                   [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); });
    }
    template <class Owner>
    requires std::derived_from<T, Owner> TypeBuilder& message(const char* name,
                                                              void (Owner::*method)(int)) {
        // std::get does not convert: an argument that holds a float here throws
        // std::bad_variant_access, so a caller has to match MessageInfo::arg first.
        return add(name, MessageInfo::Arg::Int, false, [method](Component& c, const MessageArg& a) {
            (static_cast<T&>(c).*method)(std::get<int>(a));
        });
    }
    template <class Owner>
    requires std::derived_from<T, Owner> TypeBuilder& message(const char* name,
                                                              void (Owner::*method)(float)) {
        return add(name, MessageInfo::Arg::Float, false,
                   [method](Component& c, const MessageArg& a) {
                       (static_cast<T&>(c).*method)(std::get<float>(a));
                   });
    }
    template <class Owner>
    requires std::derived_from<T, Owner> TypeBuilder& message(
        const char* name, void (Owner::*method)(const std::string&)) {
        return add(name, MessageInfo::Arg::String, false,
                   [method](Component& c, const MessageArg& a) {
                       (static_cast<T&>(c).*method)(std::get<std::string>(a));
                   });
    }
    // An animation event: a clip calls it by name. It answers named messages too.
    template <class Owner>
    requires std::derived_from<T, Owner> TypeBuilder& event(const char* name,
                                                            void (Owner::*method)()) {
        return add(name, MessageInfo::Arg::None, true,
                   [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); });
    }

private:
    TypeBuilder& add(const char* name, MessageInfo::Arg arg, bool event,
                     std::function<void(Component&, const MessageArg&)> call) {
        // The hash is computed once here, so that ComponentType::message can compare numbers
        // before it compares strings.
        type_.messages.push_back({name, messageHash(name), arg, event, std::move(call)});
        return *this;
    }
    ComponentType& type_;
};

// Every component class the content can name, by name and by C++ type.
class Registry {
public:
    template <class T>
    static void add(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->cppType = std::type_index(typeid(T));
        type->create = [] { return std::unique_ptr<Component>(new T()); };
        type->sample = std::make_shared<const T>();
        // When neither T nor a class between it and Component redeclares the hook, the type of
        // &T::update is void (Component::*)() and the flag is false. An override in T, or in a
        // base between, changes the class in that pointer type and makes it true. The hook has to
        // be accessible and not overloaded for this to compile.
        type->hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        type->hasLateUpdate = !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
        type->hasTrigger =
            !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>;
        TypeBuilder<T> builder(*type);
        T::declare(builder);
        // The plain pointer stays good after the move below, because moving a unique_ptr does not
        // move the ComponentType it owns.
        slot<T>() = type.get();
        byName()[type->name] = std::move(type);
    }

    template <class T>
    static const ComponentType& of() {
        // Null until add<T>() has run, so a class used before its registration throws here;
        // has<T>() asks the same without throwing.
        const ComponentType* type = slot<T>();
        if (!type) throw std::logic_error("component class not registered");
        return *type;
    }
    template <class T>
    static bool has() {
        return slot<T>() != nullptr;
    }
    static const ComponentType* find(std::string_view name);
    static const ComponentType* find(std::type_index type);

private:
    template <class T>
    static const ComponentType*& slot() {
        // Each T gets its own static, which spares of<T>() a map search.
        static const ComponentType* type = nullptr;
        return type;
    }
    static std::map<std::string, std::unique_ptr<ComponentType>, std::less<>>& byName();
};

}  // namespace cw
