#include "platform/content/Content.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <type_traits>

#include "platform/content/TemplateAssembly.h"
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

// The longest name most file systems take; a longer one can never name a file.
constexpr std::size_t kLongestName = 255;
// Deeper than any real object tree; what lies past it is a broken or hostile file, and
// reading on would only cost stack and memory.
constexpr int kDeepestNode = 64;
// The JSON nesting a file may have: a node and its children take two levels.
constexpr std::size_t kDeepestJson = 4 * kDeepestNode;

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
        if (name.size() > kLongestName)
            return "resource path \"" + path.substr(0, 32) + "...\" has a name longer than " +
                   std::to_string(kLongestName) + " bytes";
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

// The library's tree builder with two changes: nesting past kDeepestJson is refused, and a
// failure is kept with its place instead of thrown (the library's own error for a number too
// large for a double names no place).
class JsonBuilder : public nlohmann::detail::json_sax_dom_parser<json> {
    using Base = nlohmann::detail::json_sax_dom_parser<json>;

public:
    JsonBuilder(json& out, const std::string& text) : Base(out, false), text_(text) {}

    bool start_object(std::size_t size) { return deeper() && Base::start_object(size); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t size) { return deeper() && Base::start_array(size); }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        // The library's prefix ("[json.exception.parse_error.101] ") says nothing useful.
        const std::string what = e.what();
        const std::size_t tail = what.find("] ");
        const std::string message = tail == std::string::npos ? what : what.substr(tail + 2);
        failure_ =
            std::is_same_v<Exception, json::parse_error> ? message : placeOf(position) + message;
        return false;
    }

    const std::string& failure() const { return failure_; }

private:
    bool deeper() {
        if (++depth_ <= kDeepestJson) return true;
        failure_ =
            "objects and arrays nest deeper than " + std::to_string(kDeepestJson) + " levels";
        return false;
    }

    // As the library words the place of a syntax error.
    std::string placeOf(std::size_t position) const {
        const std::string_view before = std::string_view(text_).substr(0, position);
        const std::size_t lineStart = before.rfind('\n') + 1;  // npos + 1 is 0
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        return "parse error at line " + std::to_string(line) + ", column " +
               std::to_string(position - lineStart) + ": ";
    }

    const std::string& text_;
    std::size_t depth_ = 0;
    std::string failure_;
};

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
        readNode(doc, -1);
        readFields();
    }

    void readScene(const json& doc) {
        if (!doc.is_object()) fail("expected an object with \"objects\"");
        for (const auto& [key, value] : doc.items()) {
            const Place here(place_, step(key));
            if (key != "objects") fail("unknown key \"" + key + "\"");
            if (!value.is_array() || value.empty())
                fail("expected an array of at least one object");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Place item(place_, step(i));
                readNode(value[i], -1);
            }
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

    // One step into the JSON path being read, for as long as it lives: every level shares
    // one string instead of copying its parent's path.
    class Place {
    public:
        Place(std::string& path, const std::string& step) : path_(path), length_(path.size()) {
            path_ += step;
        }
        ~Place() { path_.resize(length_); }
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

    private:
        std::string& path_;
        std::size_t length_;
    };

    void readNode(const json& node, int parent) {
        if (!node.is_object()) fail("expected an object");
        if (node.contains("template")) return placeTemplate(node, parent);
        TemplateNode fresh;
        fresh.parent = parent;
        // A template's root takes the file's name unless it says otherwise.
        if (out_.nodes.empty() && base_ == 0)
            fresh.name = lastName(out_.path);
        else if (!node.contains("name"))
            fail("a node needs a \"name\"");
        const int index = appendNode(out_, std::move(fresh));
        checkDepth();
        readKeys(index, node, Kind::Plain);
    }

    void placeTemplate(const json& node, int parent) {
        TemplatePtr placed;
        {
            const Place here(place_, step("template"));
            const json& ref = node.at("template");
            if (!ref.is_string()) fail("expected a template's resource path");
            placed = loadTemplate(ref.get<std::string>());
        }
        const int index = appendTemplate(out_, *placed, parent);
        checkDepth();
        readKeys(index, node, Kind::Placement);
    }

    // Counts the levels of the nodes appended since the last call; a parent always comes
    // before its children.
    void checkDepth() {
        for (std::size_t i = depths_.size(); i < out_.nodes.size(); ++i) {
            const int parent = out_.nodes[i].parent;
            depths_.push_back(parent < 0 ? 1 : depths_[static_cast<std::size_t>(parent)] + 1);
            if (depths_.back() > kDeepestNode)
                fail("objects nest deeper than " + std::to_string(kDeepestNode) + " levels");
        }
    }

    void readKeys(int index, const json& node, Kind kind) {
        for (const auto& [key, value] : node.items()) {
            const Place here(place_, step(key));
            if (kind == Kind::Placement && key == "template") continue;
            if (readProperty(out_.nodes[static_cast<std::size_t>(index)], key, value)) continue;
            if (key == "components")
                readComponents(index, value, kind != Kind::Plain);
            else if (key == "children" && kind == Kind::Plain)
                readChildren(index, value);
            else if (key == "children" && kind == Kind::Placement)
                overrideChildren(index, value);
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

    void readChildren(int parent, const json& list) {
        if (!list.is_array()) fail("expected an array of nodes");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Place item(place_, step(i));
            readNode(list[i], parent);
        }
    }

    // `"children": { "Holder/Grabber": { overrides } }` under a placed template. Every path is
    // found before any override applies, so a renamed node does not hide a later path.
    void overrideChildren(int placedRoot, const json& overrides) {
        if (!overrides.is_object()) fail("expected an object of child paths and their overrides");
        struct Target {
            int index;
            const json* overrides;
            const std::string* path;
        };
        std::vector<Target> targets;
        for (const auto& [path, value] : overrides.items()) {
            const Place here(place_, step(path));
            const int index = findNode(out_, path, placedRoot);
            if (index < 0) fail("the template has no child \"" + path + "\"");
            if (!value.is_object()) fail("expected an object of overrides");
            targets.push_back({index, &value, &path});
        }
        for (const Target& t : targets) {
            const Place here(place_, step(*t.path));
            readKeys(t.index, *t.overrides, Kind::ChildOverride);
        }
    }

    // New components of a node, or (for a placed template) more fields for the ones it has.
    void readComponents(int index, const json& list, bool existing) {
        if (!list.is_array()) fail("expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Place here(place_, step(i));
            const json& entry = list[i];
            if (!entry.is_object()) fail("expected an object");
            const ComponentType& type = componentType(entry);
            auto& components = out_.nodes[static_cast<std::size_t>(index)].components;
            std::size_t k = 0;
            if (existing) {
                while (k < components.size() && components[k].type != &type) ++k;
                if (k == components.size()) {
                    const Place typePlace(place_, step("type"));
                    fail("the template's \"" + out_.nodes[static_cast<std::size_t>(index)].name +
                         "\" has no " + type.name + " component");
                }
            } else {
                components.push_back({&type, true, {}});
                k = components.size() - 1;
            }
            pending_.push_back({index, k, &entry, place_});
        }
    }

    const ComponentType& componentType(const json& entry) {
        const auto it = entry.find("type");
        if (it == entry.end()) fail("a component needs a \"type\"");
        const Place here(place_, step("type"));
        const ComponentType* type = Registry::find(read<std::string>(*it));
        if (!type) fail("unknown component \"" + it->get<std::string>() + "\"");
        return *type;
    }

    void readFields() {
        for (const PendingFields& p : pending_) {
            TemplateComponent& c =
                out_.nodes[static_cast<std::size_t>(p.node)].components[p.component];
            place_ = p.place;
            for (const auto& [key, value] : p.entry->items()) {
                if (key == "type") continue;
                const Place here(place_, step(key));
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
    std::vector<int> depths_;  // the level of each node of out_, roots at 1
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
    std::error_code error;
    std::ifstream in(file, std::ios::binary);
    if (!std::filesystem::is_regular_file(file, error) || !in)
        throw ContentError(displayName(resourcePath) + ": cannot open the file");
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();
    json doc;
    JsonBuilder builder(doc, text);
    if (!json::sax_parse(text, &builder, json::input_format_t::json, true, true))
        throw ContentError(displayName(resourcePath) + ": " + builder.failure());
    return doc;
}

std::vector<std::string> Content::spriteNames(const std::string& folder) {
    checkPath(folder);
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "Sprites" / folder, error))
        if (entry.path().extension() == ".svg")
            names.push_back(folder + "/" + entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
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
    if (loading_.size() >= static_cast<std::size_t>(kDeepestNode))
        site.fail("templates placed inside one another deeper than " +
                  std::to_string(kDeepestNode) + " levels");
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileOf(resourcePath), error))
        site.fail("unknown template \"" + resourcePath + "\"");
    return load(resourcePath);
}

TemplatePtr Content::load(const std::string& resourcePath) {
    const LoadingMark mark(loading_, resourcePath);
    const json doc = readJson(resourcePath);
    auto loaded = std::make_shared<Template>();
    loaded->path = resourcePath;
    FileLoader(*this, *loaded, 0).readTemplate(doc);
    runChecks(*loaded);
    templates_[resourcePath] = loaded;
    return loaded;
}

TemplatePtr Content::loadScene(const std::string& name) {
    const std::string resourcePath = "Scenes/" + name;
    const json doc = readJson(resourcePath);
    auto scene = std::make_shared<Template>();
    scene->path = resourcePath;
    FileLoader(*this, *scene, -1).readScene(doc);
    runChecks(*scene);
    return scene;
}

void Content::runChecks(const Template& loaded) const {
    for (const Check& check : checks_) check(loaded);
}

}  // namespace cw
