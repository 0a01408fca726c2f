#pragma once
#include <string>
#include <typeindex>

#include "platform/core/FieldCodec.h"
#include "platform/core/Template.h"

namespace cw {

// Resolves the object paths of content values against a template being built, relative to
// its node `base` (-1: paths start with a root's name). Subclasses say where a failure is.
class TreeParser : public FieldParser {
public:
    TreeParser(const Template& tree, int base) : tree_(tree), base_(base) {}

    int objectIndex(const std::string& path) override;
    int componentOwner(const std::string& path, bool (*matches)(const Component&),
                       std::type_index kind) override;

    // A plain value read now, for values that hold no references (a node's layer, name...).
    template <class F>
    F read(const nlohmann::json& value) {
        F out{};
        FieldCodec<F>::parse(value, *this)(out, NoObjects());
        return out;
    }

protected:
    const Template& tree_;
    int base_;

private:
    class NoObjects final : public InstanceMap {
    public:
        GameObject* node(int) const override { return nullptr; }
    };
};

}  // namespace cw
