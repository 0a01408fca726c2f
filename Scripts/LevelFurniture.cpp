/*
 * Fits a level scene's fixed objects to one level: the camera gets the level number, and each unit
 * kind's count, label and icon in the palette get its allowance. Nodes are looked up by path, and
 * a missing one stops the work with a ContentError, by which time earlier fields are already set.
 */
#include "Scripts/LevelFurniture.h"

#include "Scripts/Modules.h"
#include "Scripts/UnitKind.h"
#include "platform/content/TemplateAssembly.h"
#include "platform/core/ContentError.h"
#include "platform/core/Type.h"

namespace cw {

namespace {

constexpr const char* kUsedUpColour = "#ffffff0a";  // the palette's greyed-out icon

int nodeNamed(const Template& scene, const std::string& path) {
    const int node = findNode(scene, path);
    // findNode gives a negative index when there is no such node; stopping here keeps it from
    // being used as an index into the nodes.
    if (node < 0) throw ContentError(scene.path + ": the level furniture has no \"" + path + "\"");
    return node;
}

void enableCollider(Template& scene, int node, bool on) {
    for (TemplateComponent& c : scene.nodes[static_cast<std::size_t>(node)].components)
        if (c.type->name == "BoxCollider") c.enabled = on;
}

}  // namespace

void LevelFurniture::furnish(Template& scene, int level,
                             const std::map<std::string, int>& palette) {
    const int camera = nodeNamed(scene, "Main Camera");
    setField(scene, camera, "SaveLoad", "LevelCounter", level);
    setField(scene, camera, "SaveLoad", "LevelCounter_inGame", "LevelLabel");
    const std::string paletteName = Modules::kObjectName;
    const int modules = nodeNamed(scene, paletteName);
    for (const UnitKind& kind : kUnitKinds) {
        const std::string name(kind.name);
        const auto it = palette.find(name);
        // A kind the palette does not list counts as 0: it gets an empty label and an icon that
        // cannot be hit. With 3 the label reads "3" and the collider is on.
        const int allowance = it == palette.end() ? 0 : it->second;
        setField(scene, modules, "Modules", name, allowance);
        setField(scene, nodeNamed(scene, paletteName + "/" + name + "_text"), "TextLabel", "text",
                 allowance > 0 ? std::to_string(allowance) : "");
        const int icon = nodeNamed(scene, paletteName + "/" + name + "_icon");
        enableCollider(scene, icon, allowance > 0);
        // The colour is written only for 0, so the scene must come with its icons in their usual
        // colour.
        if (allowance <= 0) setField(scene, icon, "SpriteRenderer", "color", kUsedUpColour);
    }
}

}  // namespace cw
