#pragma once
#include <map>
#include <string>

#include "platform/core/Template.h"

namespace cw {

// The level's own settings in the shared level furniture (the main camera of
// "Prefabs/LevelFurniture", "Prefabs/Palette", "Prefabs/LevelLabel"): its number for SaveLoad
// and the label, and the palette allowances, which the palette shows from the first frame on,
// as its first recount would.
class LevelFurniture {
public:
    // Throws ContentError if the scene lacks the furniture.
    static void furnish(Template& scene, int level, const std::map<std::string, int>& palette);
};

}  // namespace cw
