#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Template.h"

namespace cw {

class FieldParser;

// The content folder: templates, scenes and data files by resource path ("Prefabs/Pusher" is
// root/Prefabs/Pusher.json). A path with "..", a leading '/', a backslash or an empty name
// is refused. Every failure throws ContentError naming the file and the JSON path; a
// template is returned only once it is fully checked, so building it cannot fail.
class Content {
public:
    explicit Content(std::filesystem::path root);

    // Loaded once, then shared.
    TemplatePtr loadTemplate(const std::string& resourcePath);
    // The same, for a template named by a value being read: a bad path, an unknown template or
    // a cycle is told through site.fail, at the place of that value.
    TemplatePtr loadTemplate(const std::string& resourcePath, FieldParser& site);
    // root/Scenes/<name>.json: { "objects": [ node, ... ] }. Read afresh on every load.
    TemplatePtr loadScene(const std::string& name);
    // Any JSON file of the folder; comments are allowed.
    nlohmann::json readJson(const std::string& resourcePath);
    // The sprites under root/Sprites/<folder>, by the names drawing knows them ("sound_Bar/
    // sound_Bar_04"), in name order; none for a missing folder.
    std::vector<std::string> spriteNames(const std::string& folder);

    const std::filesystem::path& root() const { return root_; }

private:
    class FileLoader;

    std::filesystem::path fileOf(const std::string& resourcePath) const;
    std::string displayName(const std::string& resourcePath) const;
    TemplatePtr load(const std::string& resourcePath);

    std::filesystem::path root_;
    std::unordered_map<std::string, TemplatePtr> templates_;
    std::vector<std::string> loading_;  // the templates being loaded, outermost first
};

}  // namespace cw
