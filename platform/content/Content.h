#pragma once
#include <filesystem>
#include <functional>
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

    // A check every template and scene passes once read, before anyone gets it (an object's
    // animation clips against its animation events); it throws ContentError naming the fault.
    using Check = std::function<void(const Template&)>;
    void addCheck(Check check) { checks_.push_back(std::move(check)); }

private:
    class FileLoader;

    std::filesystem::path fileOf(const std::string& resourcePath) const;
    std::string displayName(const std::string& resourcePath) const;
    TemplatePtr load(const std::string& resourcePath);

    std::filesystem::path root_;
    std::unordered_map<std::string, TemplatePtr> templates_;
    void runChecks(const Template& loaded) const;

    std::vector<std::string> loading_;  // the templates being loaded, outermost first
    std::vector<Check> checks_;
};

}  // namespace cw
