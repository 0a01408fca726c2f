#include "platform/content/Content.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/content/Compose.h"
#include "platform/content/TreeParser.h"
#include "platform/core/ContentError.h"
#include "platform/core/Registry.h"

namespace cw {

namespace {

using nlohmann::json;

// A JSON pointer step; '~' and '/' in keys are escaped so that the place reads back exactly.
std::string step(const std::string& key) {
    std::string out = "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string step(std::size_t index) {
    return step(std::to_string(index));
}

std::optional<std::string> refusal(const std::string& path) {
    const std::string quoted = "resource path \"" + path + "\"";
    if (path.empty()) return "an empty resource path";
    if (path.find('\\') != std::string::npos) return quoted + " has a backslash";
    if (path.front() == '/') return quoted + " starts with '/'";
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name(path.data() + start, end - start);
        if (name.empty()) return quoted + " has an empty name";
        if (name == "..") return quoted + " leaves the content folder";
        start = end + 1;
    }
    return std::nullopt;
}

void checkPath(const std::string& path) {
    if (auto why = refusal(path)) throw ContentError(*why);
}

std::string lastName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The loading_ entry of a template for as long as its file is read.
class LoadingMark {
public:
    LoadingMark(std::vector<std::string>& loading, const std::string& path) : loading_(loading) {
        loading_.push_back(path);
    }
    ~LoadingMark() { loading_.pop_back(); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    std::vector<std::string>& loading_;
};

}  // namespace

// Reads one file into a template in two passes: first the tree (nodes, placed templates,
// component types), then the fields, so that a reference may name any node of the file.
class Content::FileLoader final : public TreeParser {
public:
    // base 0: a template file, paths from its root; -1: a scene, paths from a root's name.
    FileLoader(Content& content, Template& out, int base)
        : TreeParser(out, base), content_(content), out_(out) {}

    void readTemplate(const json& doc) {
        readNode(doc, -1, "");
        readFields();
    }

    void readScene(const json& doc) {
        if (!doc.is_object()) fail("expected an object with \"objects\"");
        for (const auto& [key, value] : doc.items()) {
            const std::string here = step(key);
            place_ = here;
            if (key != "objects") fail("unknown key \"" + key + "\"");
            if (!value.is_array() || value.empty())
                fail("expected an array of at least one object");
            for (std::size_t i = 0; i < value.size(); ++i) readNode(value[i], -1, here + step(i));
        }
        if (out_.nodes.empty()) fail("a scene needs \"objects\"");
        readFields();
    }

    TemplatePtr loadTemplate(const std::string& resourcePath) override {
        return content_.loadTemplate(resourcePath, *this);
    }

    [[noreturn]] void fail(const std::string& why) override {
        const std::string place = place_.empty() ? "" : place_ + ": ";
        throw ContentError(content_.displayName(out_.path) + ": " + place + why);
    }

private:
    // What a node object of the file does: a node of its own, a placed template, or the
    // overrides of a descendant of a placed template.
    enum class Kind { Plain, Placement, ChildOverride };

    // A component entry whose fields wait for the second pass.
    struct PendingFields {
        int node;
        std::size_t component;
        const json* entry;
        std::string place;
    };

    void readNode(const json& node, int parent, const std::string& at) {
        place_ = at;
        if (!node.is_object()) fail("expected an object");
        if (node.contains("template")) return placeTemplate(node, parent, at);
        TemplateNode fresh;
        fresh.parent = parent;
        // A template's root takes the file's name unless it says otherwise.
        if (out_.nodes.empty() && base_ == 0)
            fresh.name = lastName(out_.path);
        else if (!node.contains("name"))
            fail("a node needs a \"name\"");
        readKeys(appendNode(out_, std::move(fresh)), node, at, Kind::Plain);
    }

    void placeTemplate(const json& node, int parent, const std::string& at) {
        place_ = at + step("template");
        const json& ref = node.at("template");
        if (!ref.is_string()) fail("expected a template's resource path");
        const TemplatePtr placed = loadTemplate(ref.get<std::string>());
        readKeys(appendTemplate(out_, *placed, parent), node, at, Kind::Placement);
    }

    void readKeys(int index, const json& node, const std::string& at, Kind kind) {
        for (const auto& [key, value] : node.items()) {
            const std::string here = at + step(key);
            place_ = here;
            if (kind == Kind::Placement && key == "template") continue;
            if (readProperty(out_.nodes[static_cast<std::size_t>(index)], key, value)) continue;
            if (key == "components")
                readComponents(index, value, here, kind != Kind::Plain);
            else if (key == "children" && kind == Kind::Plain)
                readChildren(index, value, here);
            else if (key == "children" && kind == Kind::Placement)
                overrideChildren(index, value, here);
            else
                fail("unknown key \"" + key + "\"");
        }
    }

    bool readProperty(TemplateNode& node, const std::string& key, const json& value) {
        if (key == "name")
            node.name = read<std::string>(value);
        else if (key == "tag")
            node.tag = read<std::string>(value);
        else if (key == "layer")
            node.layer = readLayer(value);
        else if (key == "position")
            node.position = readVec3(value, 0);
        else if (key == "rotation")
            node.rotation = read<float>(value);
        else if (key == "scale")
            node.scale = readVec3(value, 1);
        else if (key == "active")
            node.active = read<bool>(value);
        else
            return false;
        return true;
    }

    int readLayer(const json& value) {
        const int layer = read<int>(value);
        if (layer < 0 || layer > 31) fail("a layer lies in 0 to 31");
        return layer;
    }

    Vec3 readVec3(const json& value, float z) {
        const auto n = parseNumbers(value, *this, 2, 3);
        return {n[0], n[1], n.size() > 2 ? n[2] : z};
    }

    void readChildren(int parent, const json& list, const std::string& at) {
        if (!list.is_array()) fail("expected an array of nodes");
        for (std::size_t i = 0; i < list.size(); ++i) readNode(list[i], parent, at + step(i));
    }

    // `"children": { "Holder/Grabber": { overrides } }` under a placed template. Every path is
    // found before any override applies, so a renamed node does not hide a later path.
    void overrideChildren(int placedRoot, const json& overrides, const std::string& at) {
        if (!overrides.is_object()) fail("expected an object of child paths and their overrides");
        struct Target {
            int index;
            const json* overrides;
            std::string place;
        };
        std::vector<Target> targets;
        for (const auto& [path, value] : overrides.items()) {
            place_ = at + step(path);
            const int index = findNode(out_, path, placedRoot);
            if (index < 0) fail("the template has no child \"" + path + "\"");
            if (!value.is_object()) fail("expected an object of overrides");
            targets.push_back({index, &value, place_});
        }
        for (const Target& t : targets)
            readKeys(t.index, *t.overrides, t.place, Kind::ChildOverride);
    }

    // New components of a node, or (for a placed template) more fields for the ones it has.
    void readComponents(int index, const json& list, const std::string& at, bool existing) {
        if (!list.is_array()) fail("expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string here = at + step(i);
            place_ = here;
            const json& entry = list[i];
            if (!entry.is_object()) fail("expected an object");
            const ComponentType& type = componentType(entry, here);
            auto& components = out_.nodes[static_cast<std::size_t>(index)].components;
            std::size_t k = 0;
            if (existing) {
                while (k < components.size() && components[k].type != &type) ++k;
                if (k == components.size())
                    fail("the template's \"" + out_.nodes[static_cast<std::size_t>(index)].name +
                         "\" has no " + type.name + " component");
            } else {
                components.push_back({&type, true, {}});
                k = components.size() - 1;
            }
            pending_.push_back({index, k, &entry, here});
        }
    }

    const ComponentType& componentType(const json& entry, const std::string& at) {
        const auto it = entry.find("type");
        if (it == entry.end()) fail("a component needs a \"type\"");
        place_ = at + step("type");
        const ComponentType* type = Registry::find(read<std::string>(*it));
        if (!type) fail("unknown component \"" + it->get<std::string>() + "\"");
        return *type;
    }

    void readFields() {
        for (const PendingFields& p : pending_) {
            TemplateComponent& c =
                out_.nodes[static_cast<std::size_t>(p.node)].components[p.component];
            for (const auto& [key, value] : p.entry->items()) {
                if (key == "type") continue;
                place_ = p.place + step(key);
                if (key == "enabled")
                    c.enabled = read<bool>(value);
                else if (const FieldInfo* field = c.type->field(key))
                    c.fields.push_back(field->parse(value, *this));
                else
                    fail(c.type->name + " has no field \"" + key + "\"");
            }
        }
    }

    Content& content_;
    Template& out_;
    std::string place_;  // the JSON path being read, for failures
    std::vector<PendingFields> pending_;
};

Content::Content(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Content::fileOf(const std::string& resourcePath) const {
    return root_ / (resourcePath + ".json");
}

std::string Content::displayName(const std::string& resourcePath) const {
    return fileOf(resourcePath).generic_string();
}

nlohmann::json Content::readJson(const std::string& resourcePath) {
    checkPath(resourcePath);
    const auto file = fileOf(resourcePath);
    std::ifstream in(file, std::ios::binary);
    if (!std::filesystem::is_regular_file(file) || !in)
        throw ContentError(displayName(resourcePath) + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        // The library's own prefix ("[json.exception.parse_error.101] ") says nothing useful.
        const std::string what = e.what();
        const std::size_t tail = what.find("] ");
        throw ContentError(displayName(resourcePath) + ": " +
                           (tail == std::string::npos ? what : what.substr(tail + 2)));
    }
}

TemplatePtr Content::loadTemplate(const std::string& resourcePath) {
    checkPath(resourcePath);
    if (auto it = templates_.find(resourcePath); it != templates_.end()) return it->second;
    return load(resourcePath);
}

TemplatePtr Content::loadTemplate(const std::string& resourcePath, FieldParser& site) {
    if (auto why = refusal(resourcePath)) site.fail(*why);
    if (auto it = templates_.find(resourcePath); it != templates_.end()) return it->second;
    if (std::ranges::find(loading_, resourcePath) != loading_.end()) {
        std::string cycle;
        for (const std::string& path : loading_) cycle += path + " -> ";
        site.fail("template cycle: " + cycle + resourcePath);
    }
    if (!std::filesystem::is_regular_file(fileOf(resourcePath)))
        site.fail("unknown template \"" + resourcePath + "\"");
    return load(resourcePath);
}

TemplatePtr Content::load(const std::string& resourcePath) {
    const LoadingMark mark(loading_, resourcePath);
    const json doc = readJson(resourcePath);
    auto loaded = std::make_shared<Template>();
    loaded->path = resourcePath;
    FileLoader(*this, *loaded, 0).readTemplate(doc);
    templates_[resourcePath] = loaded;
    return loaded;
}

TemplatePtr Content::loadScene(const std::string& name) {
    const std::string resourcePath = "Scenes/" + name;
    const json doc = readJson(resourcePath);
    auto scene = std::make_shared<Template>();
    scene->path = resourcePath;
    FileLoader(*this, *scene, -1).readScene(doc);
    return scene;
}

}  // namespace cw
