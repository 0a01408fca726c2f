#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Template.h"

namespace cw {

class Content;

// The tutorial of a level file (its "tutorial" field, docs/levels.md): read and checked with
// the rest of the file, then built into the level scene as the object "Tutorial" (tag
// "Tutorial", layer 2, so that no press query finds it) with the lesson's component, its
// trigger areas as colliders in order, and the overlays "tut1" … as hidden children; the
// board cells it names are built with their colliders off. Positions are world units.
class TutorialBuilder {
public:
    struct Overlay {
        std::vector<std::string> lines;  // the sentence, one label a line
        Vec2 at;                         // the centre of its panel
        std::string target;              // the object to point at, or empty for `point`
        std::optional<Vec2> point;       // a board position to point at
        float angle = 270;               // the direction the arrow points in
        bool pointer() const { return !target.empty() || point.has_value(); }
    };
    struct Tutorial {
        std::string kind;  // "Tutorial_1", "Tutorial_2", "Tutorial_3" or "Tut_Level3"
        std::vector<Vec2> areas;
        std::vector<std::string> cellsOff;
        std::vector<Overlay> overlays;
    };

    // The "tutorial" field of a level file, or none when it is missing or null; `board` is the
    // file's checked board. A fault throws ContentError naming the file and the place.
    static std::optional<Tutorial> parse(const nlohmann::json& level, const std::string& file,
                                         const std::vector<std::string>& board);
    // Adds the tutorial to a level scene whose board is built.
    static void add(Template& scene, const std::optional<Tutorial>& tutorial, Content& content);
};

}  // namespace cw
