// The game from its first scene as a player meets it: the start-up steps, entering a level
// through its button and the fade, the saved board coming back, solving a level and returning
// to the selection, and the headless driver's --level.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Scripts/PlayMenu.h"
#include "Shell.h"
#include "app/HeadlessDriver.h"
#include "platform/anim/Animator.h"
#include "platform/render/Render.h"

namespace cw {
namespace {

// Adds 0 or 1 for each object in the world whose tag equals the given one, so duplicates show up
// as a number above 1.
int countTagged(Player& game, const char* tag) {
    int n = 0;
    for (const auto& o : game.world().objects()) n += o->tag() == tag;
    return n;
}

// Looks the manager up anew on each call, so no test holds a reference across a scene change.
// Neither lookup is checked for null: call it only when the world has an object tagged GameManager
// that carries the component.
GameManager& manager(Player& game) {
    return *game.world().findWithTag("GameManager")->getComponent<GameManager>();
}

TEST(GameStart, TheFirstStartGivesSixHintPointsAndALaterOneKeepsTheBalance) {
    // Both starts share this file. The balance is moved to 3 in between because a second grant
    // would then read differently from a kept value. The default of -1 tells a missing key from a
    // stored number.
    StoreFile store;
    {
        // The first game lives only in this block, so it is destroyed before the second one opens
        // the same store.
        Player game("Boot", store.path(), shellContent());
        EXPECT_EQ(game.world().sceneName(), "LevelPartsManager");
        EXPECT_EQ(game.store().getInt("HintPoints", -1), 6);
        game.store().setInt("HintPoints", 3);
    }
    Player game("Boot", store.path(), shellContent());
    EXPECT_EQ(game.store().getInt("HintPoints", -1), 3);
}

TEST(GameStart, EveryStartDeletesTheTutorialBoardsAndKeepsTheOthers) {
    StoreFile store;
    // The same board, a pusher at (3, 6), is saved for all four levels. Level 5 is the control: it
    // must survive, or the start would be deleting more than the boards of 1, 2 and 32.
    for (int level : {1, 2, 32, 5}) store.savePusher(level, 3, 6);
    Player game("Boot", store.path(), shellContent());
    for (int level : {1, 2, 32})
        EXPECT_FALSE(game.store().has(BoardRecord::key(level, 3, 6))) << level;
    EXPECT_TRUE(game.store().has(BoardRecord::key(5, 3, 6)));
}

TEST(GameFlow, ATapOnAnOpenLevelFadesIntoItAndHandsOverTheScreen) {
    StoreFile store;
    // Level 3 is open in a fresh game, so the tap needs no solved levels first.
    store.savePusher(3, 4, 5);
    Player game("Boot", store.path(), shellContent());
    game.frames(1);
    // Taking the sounds empties the list. Without this, sounds from the start would be part of the
    // exact comparison after the tap.
    game.takeSounds();
    game.tap("LevelButton_3");
    EXPECT_EQ(game.takeSounds(), (std::vector<std::string>{"ArrowClick", "Transition"}));
    EXPECT_TRUE(GameManager::_onFade);
    // Level 2 is open as well, so a tap that got through could change the target. The scene name
    // checked after the fade shows that the first tap won.
    game.tap("LevelButton_2");  // ignored: the fade is under way
    waitForFade(game);
    ASSERT_EQ(game.world().sceneName(), "Level_3");
    EXPECT_FALSE(GameManager::_onFade);
    EXPECT_TRUE(manager(game)._inGame);
    // Two cameras change places here: the manager's own is off while the level's Main Camera
    // draws. Back on the selection the manager's is on again.
    EXPECT_FALSE(manager(game).cam->enabled());
    EXPECT_TRUE(game.get("Main Camera").getComponent<Camera>()->enabled());
    EXPECT_FALSE(manager(game).MainMenuButton->activeSelf());  // the selection's button
    GameObject* pusher = game.unitAt({4, 5});
    ASSERT_NE(pusher, nullptr);  // the saved board is back
    EXPECT_EQ(pusher->name(), "Pusher");
}

TEST(GameFlow, ALockedButtonDoesNotOpen) {
    StoreFile store;
    Player game("Boot", store.path(), shellContent());
    game.frames(1);
    game.tap("LevelButton_4");
    // The scene changes only at the end of a fade, so a check straight after the tap would pass
    // even if the level had been opened. The wait gives such a fade time to show.
    game.seconds(1.5);
    EXPECT_EQ(game.world().sceneName(), "LevelPartsManager");
    EXPECT_FALSE(GameManager::_onFade);
}

TEST(GameFlow, StopAfterARunBringsBackTheBoardSavedAtItsStart) {
    StoreFile store;
    Player game(3, store.path(), shellContent());
    ASSERT_TRUE(game.started());
    // The pusher is placed by hand and not saved by the test, so the only record of it is the one
    // written when Play starts the run. Finding it at (4, 5) after Stop shows that this record was
    // read back.
    game.put("Pusher", {4, 5});
    game.tap("Play_button");
    game.seconds(0.5);
    game.tap("Stop_button");
    game.frames(2);
    EXPECT_EQ(game.world().sceneName(), "Level_3");
    GameObject* pusher = game.unitAt({4, 5});
    ASSERT_NE(pusher, nullptr);
    // The component is fetched after the stop, since the scene may have been built anew and an
    // earlier pointer could be stale.
    EXPECT_FALSE(game.get("Main Camera").getComponent<PlayMenu>()->_play);
}

// Level 1 solved from a fresh start: marked solved, two hint points, the next levels open, and
// one game manager however many times the scene changes.
TEST(GameFlow, SolvingALevelReturnsToTheSelectionWithTheLevelMarked) {
    StoreFile store;
    Player game(1, store.path(), shellContent());
    ASSERT_TRUE(game.started());
    game.put("Pusher", {2, 7});
    game.tap("Play_button");
    // Runs until the button of a solved level appears. The cap of 1200 frames, 20 seconds at 60
    // frames a second, keeps a board that never solves from looping forever.
    for (int i = 0; i < 1200 && !game.find("LevelComplete_button"); ++i) game.frames(1);
    game.tap("LevelComplete_button");
    waitForFade(game);
    ASSERT_EQ(game.world().sceneName(), "LevelPartsManager");
    game.frames(1);
    EXPECT_EQ(game.store().getInt("LevelDone1"), 1);
    // The 6 points of a first start plus 2 for the solved level.
    EXPECT_EQ(game.store().getInt("HintPoints"), 8);
    // Level 4 needs one solved level, so level 1 alone is enough to open it.
    GameObject& four = game.get("LevelButton_4");
    EXPECT_TRUE(four.transform().find("LevelOpen")->gameObject().activeSelf());
    EXPECT_TRUE(
        game.get("LevelButton_1").transform().find("LevelSolved")->gameObject().activeSelf());
    EXPECT_TRUE(manager(game).cam->enabled());
    EXPECT_NE(game.find("MainMenu_button"), nullptr);
    // Two more round trips, into level 4 and into the solved level 1. The way back sets the
    // manager's fade trigger directly instead of going through the menu. The frame at the end lets
    // the selection set its buttons before the next tap.
    for (const char* level : {"LevelButton_4", "LevelButton_1"}) {
        game.tap(level);
        waitForFade(game);
        game.get("GameManager").getComponent<Animator>()->setTrigger("FadeLoadScene");
        waitForFade(game);
        game.frames(1);
    }
    EXPECT_EQ(game.world().sceneName(), "LevelPartsManager");
    // By now the selection has been entered again three times. A manager added on each arrival
    // would make this count grow.
    EXPECT_EQ(countTagged(game, "GameManager"), 1);
}

// What one headless run leaves behind: its exit status and the full text of both streams.
struct DriverRun {
    int status;
    std::string out, err;
};

DriverRun drive(std::vector<std::string> args, const std::string& script) {
    // The content folder goes in front, so callers pass only the options under test: {"--level",
    // "3"} becomes --content, its path, --level, 3. The vector is taken by value because it is
    // changed here.
    args.insert(args.begin(), {"--content", shellContent().string()});
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = runHeadless(args, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(HeadlessDriver, LevelStartsThroughBootAndEntersTheLevel) {
    StoreFile store;
    store.savePusher(3, 4, 5);
    const DriverRun run = drive({"--store", store.path(), "--level", "3"}, "dump scene\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(R"("scene":"Level_3")"), std::string::npos);
    EXPECT_NE(run.out.find(R"("name":"GameManager")"), std::string::npos);
    // The searched text runs from the name to the position in one piece, so the coordinates must
    // belong to the pusher and not to another object. It therefore depends on the order of the
    // dumped fields and on 4 being written as 4.0.
    EXPECT_NE(
        run.out.find(R"("name":"Pusher","tag":"Unit","layer":9,"active":true,"x":4.0,"y":5.0)"),
        std::string::npos);
}

TEST(HeadlessDriver, WithoutASceneTheGameOpensOnTheSelection) {
    const DriverRun run = drive({}, "dump scene\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(R"("scene":"LevelPartsManager")"), std::string::npos);
}

// A level number in range whose file is not made yet (shown locked), or "" once all are made.
std::string levelWithoutAFile() {
    for (int n = 1; n <= 96; ++n)
        if (!std::filesystem::exists(shellContent() / "Levels" /
                                     ("Level_" + std::to_string(n) + ".json")))
            return std::to_string(n);
    return "";
}

TEST(HeadlessDriver, ALevelThatCannotBeEnteredStopsTheStart) {
    // 0 and 97 lie just outside the range 1 to 96, and x is no number at all. A locked level joins
    // them only while one exists.
    std::vector<std::string> levels = {"0", "97", "x"};
    if (const std::string locked = levelWithoutAFile(); !locked.empty()) levels.push_back(locked);
    for (const std::string& level : levels) {
        // The script is empty, so the status of 2 can only come from the start and not from a
        // command.
        const DriverRun run = drive({"--level", level}, "");
        EXPECT_EQ(run.status, 2) << level;
        EXPECT_NE(run.err.find("level"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace cw
