#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/ContentError.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace cw {

class Component;
class GameObject;
template <class T>
bool isA(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}
// The component of class C on an object (defined with GameObject).
template <class C>
C* componentOf(GameObject* object);

// What a content file can refer to while its fields are read. The content loader implements
// it; every failure throws ContentError with the place named by the loader.
class FieldParser {
public:
    virtual ~FieldParser() = default;
    // The node of this file at a path of names ("" or "." is the root, "Holder/Grabber").
    virtual int objectIndex(const std::string& path) = 0;
    // As objectIndex, and the node must carry a component for which `matches` holds (tested on
    // a sample instance of each of its component classes); `kind` names it in an error.
    virtual int componentOwner(const std::string& path, bool (*matches)(const Component&),
                               std::type_index kind) = 0;
    virtual TemplatePtr loadTemplate(const std::string& resourcePath) = 0;
    [[noreturn]] virtual void fail(const std::string& why) = 0;
};

// How a field of type F reads its content value: parse checks it at load and returns a setter.
template <class F, class = void>
struct FieldCodec;

template <class F>
using Setter = std::function<void(F&, const InstanceMap&)>;

template <class F>
Setter<F> constantSetter(F value) {
    return [value = std::move(value)](F& field, const InstanceMap&) { field = value; };
}

template <>
struct FieldCodec<bool> {
    static Setter<bool> parse(const nlohmann::json& v, FieldParser& p) {
        if (!v.is_boolean()) p.fail("expected true or false");
        return constantSetter(v.get<bool>());
    }
};

template <>
struct FieldCodec<int> {
    static Setter<int> parse(const nlohmann::json& v, FieldParser& p) {
        if (v.is_number_integer()) {
            const auto n = v.get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                p.fail("integer out of range");
            return constantSetter(static_cast<int>(n));
        }
        if (!v.is_number_unsigned()) p.fail("expected an integer");
        p.fail("integer out of range");
        return {};  // not reached: fail throws
    }
};

template <>
struct FieldCodec<float> {
    static Setter<float> parse(const nlohmann::json& v, FieldParser& p) {
        if (!v.is_number()) p.fail("expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            p.fail("number out of range");
        return constantSetter(static_cast<float>(d));
    }
};

template <>
struct FieldCodec<std::string> {
    static Setter<std::string> parse(const nlohmann::json& v, FieldParser& p) {
        if (!v.is_string()) p.fail("expected a string");
        return constantSetter(v.get<std::string>());
    }
};

// A list of numbers of a fixed size range.
inline std::vector<float> parseNumbers(const nlohmann::json& v, FieldParser& p, std::size_t least,
                                       std::size_t most) {
    if (!v.is_array() || v.size() < least || v.size() > most)
        p.fail("expected an array of " + std::to_string(least) +
               (least == most ? "" : " to " + std::to_string(most)) + " numbers");
    std::vector<float> out;
    for (const auto& n : v) {
        if (!n.is_number() || !std::isfinite(n.get<double>())) p.fail("expected numbers");
        out.push_back(n.get<float>());
    }
    return out;
}

template <>
struct FieldCodec<Vec2> {
    static Setter<Vec2> parse(const nlohmann::json& v, FieldParser& p) {
        auto n = parseNumbers(v, p, 2, 2);
        return constantSetter(Vec2{n[0], n[1]});
    }
};

template <>
struct FieldCodec<Vec3> {
    static Setter<Vec3> parse(const nlohmann::json& v, FieldParser& p) {
        auto n = parseNumbers(v, p, 2, 3);
        return constantSetter(Vec3{n[0], n[1], n.size() > 2 ? n[2] : 0.f});
    }
};

// A colour is "#rrggbb" or "#rrggbbaa", or [r, g, b] / [r, g, b, a] with channels in [0, 1].
Color parseColor(const nlohmann::json& v, FieldParser& p);

template <>
struct FieldCodec<Color> {
    static Setter<Color> parse(const nlohmann::json& v, FieldParser& p) {
        return constantSetter(parseColor(v, p));
    }
};

// A reference to another object of the same file, by path; null means none.
template <class T>
struct FieldCodec<Ref<T>> {
    static Setter<Ref<T>> parse(const nlohmann::json& v, FieldParser& p) {
        if (v.is_null()) return constantSetter(Ref<T>());
        if (!v.is_string()) p.fail("expected the path of an object in this file, or null");
        const auto path = v.get<std::string>();
        if constexpr (std::is_same_v<T, GameObject>) {
            const int index = p.objectIndex(path);
            return [index](Ref<T>& field, const InstanceMap& map) { field = map.node(index); };
        } else {
            const int index = p.componentOwner(path, &isA<T>, std::type_index(typeid(T)));
            return [index](Ref<T>& field, const InstanceMap& map) {
                field = componentOf<T>(map.node(index));
            };
        }
    }
};

template <>
struct FieldCodec<TemplatePtr> {
    static Setter<TemplatePtr> parse(const nlohmann::json& v, FieldParser& p) {
        if (v.is_null()) return constantSetter(TemplatePtr());
        if (!v.is_string()) p.fail("expected a template's resource path");
        return constantSetter(p.loadTemplate(v.get<std::string>()));
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static Setter<std::vector<E>> parse(const nlohmann::json& v, FieldParser& p) {
        if (!v.is_array()) p.fail("expected an array");
        std::vector<Setter<E>> items;
        for (const auto& item : v) items.push_back(FieldCodec<E>::parse(item, p));
        return [items](std::vector<E>& field, const InstanceMap& map) {
            field.assign(items.size(), E{});
            for (std::size_t i = 0; i < items.size(); ++i) items[i](field[i], map);
        };
    }
};

}  // namespace cw
