// The "My levels" page of the selection, from "Boot" as a player meets it: the player's saved
// levels listed and entered through the fade, "New level" into the editor, and Exit from
// either back on the selection, the remembered part untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Scripts/LevelEditor.h"
#include "Scripts/LevelPartsManager.h"
#include "Shell.h"

namespace cw {
namespace {

// A player folder holding their levels 2 and 5 (copies of a plain level) and a broken 3.
class MyLevels : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n : {2, 5}) {
            const auto file = LevelEditor::levelPath(data.path(), n);
            std::filesystem::create_directories(file.parent_path());
            std::filesystem::copy_file(std::string(CELLWORK_EDITING_FIXTURES) + "/Level_1.json",
                                       file);
        }
        std::ofstream(LevelEditor::levelPath(data.path(), 3)) << "{broken";
    }
    // The game from "Boot" with the "My levels" page shown.
    void openMine(Player& game) {
        game.frames(1);
        game.tap("Part_Mine");
        game.frames(1);
    }
    bool shown(Player& game, Ref<GameObject> LevelPartsManager::*group) {
        return (game.get("LevelPartsManager").getComponent<LevelPartsManager>()->*group)
            ->activeSelf();
    }
    // The in-game menu's Exit, then the fade back.
    void exit(Player& game) {
        game.tap("MainMenu_button");
        game.tap("Exit_icon");
        waitForFade(game);
    }

    StoreFile store;
    TempFolder data;
};

TEST_F(MyLevels, ASavedLevelIsListedEnteredThroughTheFadeAndLeftByExit) {
    store.write([](Store& s) { s.setInt("LastSelectedPart", 2); });
    store.solve(range(1, 20));  // part 2 open
    Player game("Boot", store.path(), shellContent(), data.path());
    openMine(game);
    EXPECT_TRUE(shown(game, &LevelPartsManager::LevelsPart_Mine));
    EXPECT_FALSE(shown(game, &LevelPartsManager::LevelsPart_2));
    EXPECT_EQ(game.store().getInt("LastSelectedPart"), 2);  // "My levels" is not remembered
    EXPECT_EQ(game.world().findByName("MyLevelButton_1"), nullptr);
    EXPECT_EQ(game.world().findByName("MyLevelButton_3"), nullptr);  // broken: not listed
    ASSERT_NE(game.world().findByName("MyLevelButton_5"), nullptr);

    game.takeSounds();
    game.tap("MyLevelButton_5");
    EXPECT_EQ(game.takeSounds(), (std::vector<std::string>{"ArrowClick", "Transition"}));
    waitForFade(game);
    ASSERT_EQ(game.world().sceneName(), "MyLevel_5");
    EXPECT_TRUE(game.get("Main Camera").getComponent<Camera>()->enabled());

    exit(game);
    EXPECT_EQ(game.world().sceneName(), "LevelPartsManager");
    EXPECT_TRUE(shown(game, &LevelPartsManager::LevelsPart_2));
    EXPECT_FALSE(shown(game, &LevelPartsManager::LevelsPart_Mine));
    EXPECT_EQ(game.store().getInt("LastSelectedPart"), 2);
}

TEST_F(MyLevels, NewLevelEntersTheEditorAndExitComesBack) {
    Player game("Boot", store.path(), shellContent(), data.path());
    openMine(game);
    game.tap("NewLevel_button");
    EXPECT_TRUE(GameManager::_onFade);
    waitForFade(game);
    ASSERT_EQ(game.world().sceneName(), "Editor");
    EXPECT_NE(game.world().findByName("Save_button"), nullptr);

    exit(game);
    EXPECT_EQ(game.world().sceneName(), "LevelPartsManager");
}

TEST_F(MyLevels, WithoutAPlayerFolderThePageHasOnlyNewLevel) {
    Player game("Boot", store.path(), shellContent());
    openMine(game);
    EXPECT_NE(game.world().findByName("NewLevel_button"), nullptr);
    EXPECT_EQ(game.world().findByName("MyLevelButton_2"), nullptr);
}

}  // namespace
}  // namespace cw
