#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Template.h"

namespace cw {

class Content;

// Builds the selection scene "LevelPartsManager" from one small data table,
// content/Selection/LevelParts.json: how each part's buttons open and where the buttons stand.
// The tabs, their looks and the part groups come from "Prefabs/LevelSelection"; each of the 96
// buttons is a copy of "Prefabs/LevelButton" named "LevelButton_N" in the group of its part.
//
// A part opens its buttons by one of two rules, with `ahead` levels open at a time:
//   "count" from F: level first + k needs F + max(0, k - ahead + 1) solved levels of 1 to 72;
//   "after" level L: the first `ahead` levels need L solved, every later one the level `ahead`
//   places before it.
// A level without a readable level file keeps its locked look ("coming soon" under it): its
// button has no LevelButton.
class LevelSelection {
public:
    static constexpr const char* kTable = "Selection/LevelParts";

    // The opening values of one button.
    struct Opening {
        int LevelsToOpen = 0;
        int MustBeSolvedLevel = 0;
    };
    struct Part {
        bool afterLevel = false;  // the "after" rule, else "count"
        int value = 0;            // F of "count", L of "after"
    };
    struct Table {
        int ahead = 3;
        std::vector<Part> parts;  // four
        std::vector<float> columns, rows;
    };

    explicit LevelSelection(Content& content) : content_(content) {}

    // Throws ContentError naming the table and the place for a bad table.
    static Table parse(const nlohmann::json& data, const std::string& file);
    static Opening opening(const Table& table, int level);

    TemplatePtr build();

private:
    void addButton(Template& scene, const Table& table, const Template& button, int level);

    Content& content_;
};

}  // namespace cw
