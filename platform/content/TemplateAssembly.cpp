/*
 * Grows a template as one flat list of nodes linked by parent index, then finds nodes and sets
 * fields in it. Nodes go in only at the end and under a parent already there, so these functions
 * never move an index they have returned. Field values are kept as appliers that run later against
 * an instance, so copying a template shifts both its parent links and the indices its appliers
 * look up.
 */
#include "platform/content/TemplateAssembly.h"

#include "platform/content/Content.h"
#include "platform/content/TreeParser.h"
#include "platform/core/ContentError.h"
#include "platform/core/Type.h"

namespace cw {

namespace {

// The instance seen from a template copied into a larger one: its node i is node i + offset.
class OffsetMap final : public InstanceMap {
public:
    OffsetMap(const InstanceMap& whole, int offset) : whole_(whole), offset_(offset) {}
    GameObject* node(int index) const override { return whole_.node(index + offset_); }

private:
    const InstanceMap& whole_;
    int offset_;
};

// A field applier of a copied template: its captured node indices are those of the copy.
struct ShiftedApplier {
    FieldApplier inner;
    int offset;
    void operator()(Component& c, const InstanceMap& map) const {
        // The map is a temporary that refers to the caller's map, so it is good only during this
        // call. With offset 5, an applier asking for node 2 gets the instance's node 7.
        inner(c, OffsetMap(map, offset));
    }
};

// Copies of copies add up their offsets, so nesting depth costs nothing when building.
FieldApplier shifted(FieldApplier applier, int offset) {
    if (offset == 0) return applier;
    // An applier shifted by 3 and then by 4 ends as one wrapper with offset 7, not a wrapper in a
    // wrapper.
    if (const auto* already = applier.target<ShiftedApplier>())
        return ShiftedApplier{already->inner, already->offset + offset};
    return ShiftedApplier{std::move(applier), offset};
}

void checkParent(const Template& into, int parent) {
    // -1 makes a root. Requiring the parent to exist already is what lets findNode search forward
    // only and nodePath's climb end.
    if (parent < -1 || parent >= static_cast<int>(into.nodes.size()))
        throw ContentError(into.path + ": no node " + std::to_string(parent) + " to append under");
}

std::string nodePath(const Template& t, int node) {
    std::string path;
    for (int at = node; at >= 0; at = t.nodes[static_cast<std::size_t>(at)].parent)
        path = t.nodes[static_cast<std::size_t>(at)].name + (path.empty() ? "" : "/" + path);
    return path;
}

// Reads one field value for a node of a template being built.
class FieldSite final : public TreeParser {
public:
    FieldSite(const Template& tree, std::string place, Content* content)
        : TreeParser(tree, -1), place_(std::move(place)), content_(content) {}

    TemplatePtr loadTemplate(const std::string& resourcePath) override {
        if (!content_) fail("no content folder to load \"" + resourcePath + "\" from");
        // Passing itself as the site puts this field's place into the message for a bad path or a
        // cycle.
        return content_->loadTemplate(resourcePath, *this);
    }
    [[noreturn]] void fail(const std::string& why) override {
        throw ContentError(tree_.path + ": " + place_ + ": " + why);
    }

private:
    std::string place_;
    Content* content_;
};

}  // namespace

int appendNode(Template& into, TemplateNode node) {
    checkParent(into, node.parent);
    into.nodes.push_back(std::move(node));
    return static_cast<int>(into.nodes.size()) - 1;
}

int appendTemplate(Template& into, const Template& from, int parent) {
    if (from.nodes.empty()) throw ContentError(from.path + ": the template has no nodes");
    checkParent(into, parent);
    const int offset = static_cast<int>(into.nodes.size());
    into.nodes.reserve(into.nodes.size() + from.nodes.size());
    for (const TemplateNode& node : from.nodes) {
        TemplateNode copy = node;
        // Copied into a template of 5 nodes, a child of node 2 becomes a child of node 7; a root
        // goes under the given parent.
        copy.parent = node.parent < 0 ? parent : node.parent + offset;
        for (TemplateComponent& c : copy.components)
            for (FieldApplier& f : c.fields) f = shifted(std::move(f), offset);
        into.nodes.push_back(std::move(copy));
    }
    return offset;
}

int appendTemplate(Template& into, const Template& from, int parent, Vec3 position,
                   float rotation) {
    const int root = appendTemplate(into, from, parent);
    into.nodes[static_cast<std::size_t>(root)].position = position;
    into.nodes[static_cast<std::size_t>(root)].rotation = rotation;
    return root;
}

int findNode(const Template& t, std::string_view path, int from) {
    // From -1, the first name is matched against the roots.
    if (path.empty() || path == ".") return from;
    int at = from;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        int child = -1;
        // Children always follow their parent, so the search starts after it.
        for (std::size_t i = static_cast<std::size_t>(at + 1); i < t.nodes.size() && child < 0; ++i)
            if (t.nodes[i].parent == at && t.nodes[i].name == name) child = static_cast<int>(i);
        // The first child of a given name wins and there is no going back: if it lacks the rest of
        // the path, a later sibling of the same name is not tried, and the result is -1.
        if (child < 0 || slash == std::string_view::npos) return child;
        at = child;
        path.remove_prefix(slash + 1);
    }
}

void setField(Template& into, int node, const std::string& component, const std::string& field,
              const nlohmann::json& value, Content* content) {
    setField(into, node, component, 0, field, value, content);
}

void setField(Template& into, int node, const std::string& component, std::size_t index,
              const std::string& field, const nlohmann::json& value, Content* content) {
    if (node < 0 || node >= static_cast<int>(into.nodes.size()))
        throw ContentError(into.path + ": no node " + std::to_string(node));
    FieldSite site(into, nodePath(into, node) + ": " + component + "." + field, content);
    std::size_t seen = 0;
    for (TemplateComponent& c : into.nodes[static_cast<std::size_t>(node)].components) {
        // The count rises only on a matching type: in A, B, A, index 1 of A is the third
        // component.
        if (c.type->name != component || seen++ != index) continue;
        const FieldInfo* info = c.type->field(field);
        if (!info) site.fail(component + " has no field \"" + field + "\"");
        // Added after the values already there, which stay in the list; if parsing throws, nothing
        // is added.
        c.fields.push_back(info->parse(value, site));
        return;
    }
    site.fail(index == 0 ? "the node has no " + component + " component"
                         : "the node has no " + component + " component number " +
                               std::to_string(index + 1));
}

}  // namespace cw
