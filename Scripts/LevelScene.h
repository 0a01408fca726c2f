#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/SolutionFigures.h"
#include "Scripts/TutorialBuilder.h"
#include "platform/core/Template.h"

namespace cw {

class Content;

// Turns a level file (content/Levels/Level_N.json) into the template of the scene "Level_N":
// the level furniture, the board cells, obstacles, generator and collector, and the units
// built into the level. A level file is checked whole before anything is built; any fault
// throws one ContentError naming the file and the place in it (a JSON pointer).
//
// The board is 9 rows of 7, top row first: row r, column c is the position (c + 1, 11 - r).
// '.' board cell, ' ' none, '#' obstacle, 'G' generator, 'C' collector; the last three stand
// on a board cell.
class LevelScene {
public:
    struct SwapPoint {
        int x = 0, y = 0;
        bool arrow = false;
        int angle = 0;  // degrees, counter-clockwise; an arrow's direction
    };
    // A unit as the level places it.
    struct Unit {
        std::string kind;  // "Pusher", "Rotator", "Mover", "Spinner", "RP", "Switcher", "Swapper"
        int x = 0, y = 0;
        int facing = 0;  // 0, 90, 180 or 270
        bool green = false;
        int number = 1;
        std::vector<SwapPoint> points;  // Swapper only, at most two
    };
    struct Hint {
        std::string name;
        std::vector<int> solution;  // indices into the solution
    };
    struct Level {
        int number = 0;
        std::vector<std::string> board;
        std::map<std::string, int> palette;  // allowances; kinds left out are 0
        std::vector<Unit> units;
        std::vector<Unit> solution;
        std::vector<Hint> hints;
        std::optional<TutorialBuilder::Tutorial> tutorial;
        std::optional<std::string> title;  // shown on the level label and the level button
        // What the reference solution costs (cycles and units), as the level check finds it.
        std::optional<SolutionFigures> reference;

        // The determinism pin of the solution: 16 hex digits, empty when the file has none.
        std::string pin;

        // The board the reference solution leaves: the built-in units it does not set anew,
        // then the solution's.
        std::vector<Unit> solved() const;
    };

    // Templates placed at the root of every level scene, in order; the first holds the main
    // camera with Logic.
    static const std::vector<std::string>& furniture();
    // The template of a unit kind, or null for an unknown kind.
    static const char* templateOf(std::string_view kind);
    // 12 for "Level_12"; none for any other name.
    static std::optional<int> levelNumber(std::string_view sceneName);

    explicit LevelScene(Content& content) : content_(content) {}

    // Reads and checks content/Levels/Level_<number>.json.
    Level read(int number);
    // Checks a level file's data; `file` names it in errors.
    static Level parse(const nlohmann::json& data, const std::string& file);
    // The scene "Level_<n>" with the level's built-in units.
    TemplatePtr build(const Level& level);
    // The same with other units in place of the built-in ones (a solution, a hint's pieces).
    TemplatePtr build(const Level& level, const std::vector<Unit>& units);
    // The scene of that name, from its level file.
    TemplatePtr buildScene(const std::string& sceneName);
    // The looks of a unit already placed at node `root` of a scene: its number upright, its
    // polarity and its swap points, as its own messages would leave them. `from` names the
    // template in errors.
    static void dressUnit(Template& scene, int root, const Unit& unit, const std::string& from);

private:
    void addUnit(Template& scene, const Unit& unit);
    void addBoard(Template& scene, const Level& level);
    static void addTitle(Template& scene, const Level& level);

    Content& content_;
};

}  // namespace cw
