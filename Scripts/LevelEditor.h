#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/LevelDraft.h"
#include "Scripts/LevelScene.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

class Content;
class Store;
struct PlayerFolder;

// The level editor, scene "Editor": the level being made (LevelDraft) shown as a level, with
// two modes kept in the store across the scene loads between them.
//
// Designing, the bar under the board paints positions (a board cell, no cell, an obstacle,
// the generator, the collector: tap a tool, then the positions), a tap on a palette icon
// raises that kind's allowance (0 to 9, round again), Test plays the level and Save writes
// it; Ctrl+C copies the level as a level code (LevelDraft::code) and Ctrl+V takes one in, its
// machine set up for the next test. Testing, the level plays as any other, with the palette, the
// play bar and machine codes; the machine of the first run that brings in four cells becomes the
// level's solution, and Edit (in the hint button's place, top right) goes back to designing. Save
// needs a playable board and that solution; it writes a level file into the player's folder,
// "MyLevels/Level_N.json" with the first free N, which the scene "MyLevel_N" plays as any level
// (its saved board and completion kept apart from the game's level N).
class LevelEditor : public Component {
public:
    static constexpr const char* kSceneName = "Editor";

    static void declare(TypeBuilder<LevelEditor>& t);

    static constexpr int kMyLevelBase = 100;  // MyLevel_N keeps its board as level 100 + N
    // As many as the My levels page shows: a part's 24 places, one of them "New level".
    static constexpr int kMostLevels = 23;

    // The level file of "MyLevel_N" in the player's folder.
    static std::filesystem::path levelPath(const std::filesystem::path& folder, int number);

    // The scene of the draft in the store, in the mode the store says.
    static TemplatePtr buildScene(Content& content, Store& store);
    // 3 for "MyLevel_3"; none for any other name.
    static std::optional<int> myLevelNumber(std::string_view sceneName);
    // The player's level file N; throws ContentError for a missing or broken one.
    static LevelScene::Level readMyLevel(const PlayerFolder& folder, int number);
    // The scene "MyLevel_N" from the player's level file; throws ContentError for a missing or
    // broken one.
    static TemplatePtr buildMyLevel(Content& content, const PlayerFolder& folder, int number);

    void start() override;
    void update() override;

private:
    bool testing();
    void showChild(const char* name, bool active);
    void press();
    void design(const std::string& button);
    void paint(int x, int y);
    bool raiseAllowanceAt(Vec2 at);
    void test();
    void edit();
    void saveLevel();
    void levelCodeKeys();
    void importLevel(const std::string& text);
    void noteSolution();
    void keep(const LevelDraft& draft);

    LevelDraft draft_;
    bool solutionNoted_ = false;
};

}  // namespace cw
