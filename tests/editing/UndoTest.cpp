// Undo and redo as a player reaches them, on Level_3: every kind of edit taken back and made
// again with the keys and the buttons, the history across a run and Stop, and what it refuses.
#include <gtest/gtest.h>

#include <functional>

#include "Player.h"
#include "Scripts/SaveLoad.h"
#include "Scripts/UndoHistory.h"

namespace cw {
namespace {

class Undo : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(level.started());
        for (const char* kind : {"Pusher", "Mover", "Swapper"}) level.allow(kind, 3);
    }
    SaveLoad::Board board() { return level.get("Main Camera").getComponent<SaveLoad>()->board(); }
    UndoHistory& history() { return UndoHistory::of(level.world()); }
    void menuButton(const char* menu, const char* button) { level.tap(level.at(menu, button)); }
    void closeMenu() { level.tap({1, 10}); }

    Player level{"Level_3"};
};

TEST_F(Undo, EveryKindOfEditIsTakenBackAndMadeAgainStepByStep) {
    struct Edit {
        const char* what;
        std::function<void(Undo&)> make;
    };
    const std::vector<Edit> edits{
        {"place",
         [](Undo& t) {
             t.level.place("Pusher", {2, 7});
         }},
        {"move",
         [](Undo& t) {
             t.level.drag({2, 7}, {2, 5.75f});
         }},
        {"turn",
         [](Undo& t) {
             t.level.tap({2, 6}), t.menuButton("UnitMenu1", "RotateLeft");
         }},
        {"polarity", [](Undo& t) { t.menuButton("UnitMenu1", "RP"); }},
        {"second unit",
         [](Undo& t) {
             t.closeMenu(), t.level.place("Mover", {3, 9});
         }},
        {"number",
         [](Undo& t) {
             t.level.tap({3, 9}), t.menuButton("UnitMenu1", "CounterUp");
         }},
        {"swapper",
         [](Undo& t) {
             t.closeMenu(), t.level.place("Swapper", {5, 9});
         }},
        {"point placed",
         [](Undo& t) {
             t.level.tap({5, 9});
             t.level.drag(t.level.at("UnitMenu3", "PointOne"), {6, 8.75f});
         }},
        {"point moved",
         [](Undo& t) {
             t.level.drag(t.level.at("UnitMenu3", "PointOne"), {6, 7.75f});
         }},
        {"point turned", [](Undo& t) { t.menuButton("UnitMenu3", "PointOne"); }},
        {"deleted by the menu", [](Undo& t) { t.menuButton("UnitMenu3", "Delete"); }},
        {"deleted off the board",
         [](Undo& t) {
             t.level.drag({3, 9}, {3, 12.8f});
         }},
    };
    std::vector<SaveLoad::Board> boards{board()};
    for (const Edit& e : edits) {
        e.make(*this);
        level.frames(2);
        ASSERT_NE(board(), boards.back()) << e.what << " changed nothing";
        boards.push_back(board());
    }
    ASSERT_EQ(history().undoSteps(), edits.size());
    for (std::size_t i = edits.size(); i-- > 0;) {
        // Both ways in: the key and the button under the play bar.
        if (i % 2)
            level.key("ctrl+z");
        else
            level.tap("Undo_button");
        level.frames(1);
        EXPECT_EQ(board(), boards[i]) << "undoing " << edits[i].what;
    }
    EXPECT_FALSE(history().canUndo());
    const char* redoKeys[] = {"ctrl+y", "ctrl+shift+z"};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (i % 3 == 2)
            level.tap("Redo_button");
        else
            level.key(redoKeys[i % 3]);
        level.frames(1);
        EXPECT_EQ(board(), boards[i + 1]) << "redoing " << edits[i].what;
    }
    EXPECT_FALSE(history().canRedo());
}

TEST_F(Undo, AnEditThatChangesNothingIsNoStepAndANewEditDropsTheRedo) {
    level.place("Pusher", {2, 7});
    level.drag({2, 7}, {2, 6.75f});  // picked up and put back where it stood
    level.place("Pusher", {1, 14});  // thrown away
    level.frames(2);
    EXPECT_EQ(history().undoSteps(), 1u);
    level.key("ctrl+z");
    EXPECT_TRUE(history().canRedo());
    level.place("Mover", {3, 9});
    EXPECT_FALSE(history().canRedo());
    EXPECT_EQ(history().undoSteps(), 1u);
}

TEST_F(Undo, AtLeastAHundredStepsAreKept) {
    level.place("Pusher", {2, 7});
    level.tap({2, 7});
    for (int i = 0; i < 122; ++i) menuButton("UnitMenu1", "RotateLeft");
    EXPECT_EQ(history().undoSteps(), 123u);
    const SaveLoad::Board last = board();               // turned by 180
    for (int i = 0; i < 101; ++i) level.key("ctrl+z");  // back to 21 turns: 90
    level.frames(1);
    EXPECT_NE(board(), last);
    EXPECT_NE(level.unitAt({2, 7}), nullptr);
}

// The board comes back at Stop (the game manager sends "LoadLevel" on a level start; this
// scene has none, so the test sends it); the edits before the run can still be undone.
TEST_F(Undo, TheHistoryOutlivesARunAndStopButNotALevelChange) {
    level.place("Pusher", {4, 5});
    level.tap({4, 5});
    menuButton("UnitMenu1", "RotateLeft");
    closeMenu();
    const SaveLoad::Board built = board();
    level.tap("Play_button");
    level.seconds(0.5);
    level.key("ctrl+z");
    EXPECT_EQ(board(), built) << "no undo during a run";
    level.tap("Stop_button");
    level.frames(1);
    level.get("Main Camera").sendMessage("LoadLevel");
    level.frames(2);
    EXPECT_EQ(board(), built);
    level.key("ctrl+z");
    level.frames(1);
    EXPECT_NE(level.unitAt({4, 5}), nullptr);
    EXPECT_EQ(level.unitAt({4, 5})->transform().rotation(), 0.f);
    level.key("ctrl+z");
    EXPECT_EQ(level.unitAt({4, 5}), nullptr);
    level.key("ctrl+y");
    level.world().loadScene("Level_2");
    level.frames(2);
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(history().canRedo());
}

// Started from "Boot" as a player starts the game, Stop brings the machine back from the saved
// board, and the edits before the run undo and redo from there.
TEST(UndoInTheGame, StopGivesBackTheMachineAndItsHistory) {
    Player game(3);
    ASSERT_TRUE(game.started());
    game.put("Pusher", {4, 5});
    game.tap({4, 5});
    game.tap(game.at("UnitMenu1", "RotateLeft"));
    game.tap({1, 10});
    game.put("Pusher", {3, 7});
    const SaveLoad::Board built = game.get("Main Camera").getComponent<SaveLoad>()->board();
    game.tap("SpeedX4_button");
    game.seconds(2);
    game.tap("Stop_button");
    game.frames(3);
    const auto board = [&] { return game.get("Main Camera").getComponent<SaveLoad>()->board(); };
    EXPECT_EQ(board(), built) << "Stop gives the machine back";
    game.key("ctrl+z");
    EXPECT_EQ(game.unitAt({3, 7}), nullptr);
    game.key("ctrl+z");
    ASSERT_NE(game.unitAt({4, 5}), nullptr);
    EXPECT_EQ(game.unitAt({4, 5})->transform().rotation(), 0.f);
    game.key("ctrl+y");
    game.key("ctrl+y");
    game.frames(1);
    EXPECT_EQ(board(), built);
}

TEST_F(Undo, NothingIsUndoneWhileAUnitIsCarried) {
    level.place("Pusher", {2, 7});
    level.press({2, 7});
    level.move({2, 8});
    level.move({2, 9});
    level.key("ctrl+z");
    level.release({2, 8.75f});
    level.frames(1);
    EXPECT_NE(level.unitAt({2, 9}), nullptr);
}

}  // namespace
}  // namespace cw
