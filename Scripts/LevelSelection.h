#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Template.h"

namespace cw {

class Content;
struct PlayerFolder;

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
//
// The "My levels" group lists the player's own levels, MyLevels/Level_N.json of the player's
// folder, in order of N after its "New level" button: "MyLevelButton_N", always open (the player
// proved it), entering "MyLevel_N" as level LevelEditor::kMyLevelBase + N; a broken file is
// logged and left out.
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

    // `folder`: the player's folder, none for no levels of their own.
    explicit LevelSelection(Content& content, const PlayerFolder* folder = nullptr)
        : content_(content), folder_(folder) {}

    // Throws ContentError naming the table and the place for a bad table.
    static Table parse(const nlohmann::json& data, const std::string& file);
    static Opening opening(const Table& table, int level);

    TemplatePtr build();

private:
    void addButton(Template& scene, const Table& table, const Template& button, int level);
    void addMyLevels(Template& scene, const Table& table, const Template& button);

    Content& content_;
    const PlayerFolder* folder_;
};

}  // namespace cw
