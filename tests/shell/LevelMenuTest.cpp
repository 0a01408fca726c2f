// The level menu and the hint board of a level entered from "Boot": the hint view and its
// pause, buying hints down to nothing, revealed hints on a later visit, stored names that match
// nothing, and the reset to an empty board.
#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Cam.h"
#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/HintManager.h"
#include "Scripts/MainMenu.h"
#include "Scripts/PlayMenu.h"
#include "Shell.h"
#include "platform/render/Render.h"

namespace cw {
namespace {

// Counts exact names, so a check for 1 fails on a sound played twice as well as on a missing one.
int count(const std::vector<std::string>& sounds, const char* name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// Level 4 has the hints HintA and HintB.
class Hints : public ::testing::Test {
protected:
    // Starts a visit to level 4 on the fixture's store. The game is returned by pointer so that a
    // test can end the visit with reset() and enter again with what was stored.
    std::unique_ptr<Player> enter() {
        auto game = std::make_unique<Player>(4, store.path(), shellContent());
        EXPECT_TRUE(game->started());
        return game;
    }
    void toHints(Player& game) {
        game.tap("HintMenu_button");
        // Long enough for the camera to arrive, as the tests compare its position exactly
        // afterwards.
        game.seconds(0.7);
    }
    // A tap on the hint button and the whole search effect.
    void buy(Player& game) {
        game.tap("Hint_button");
        game.seconds(2.5);
    }
    // A hint counts as revealed only if it has pieces and every one of them is active; one without
    // pieces is not revealed. Each call also checks that the tag agrees, so a hint with some
    // pieces still hidden must carry the tag Hint.
    bool revealed(Player& game, const char* hint) {
        GameObject& h = game.get(hint);
        bool shown = !h.transform().children().empty();
        for (Transform* piece : h.transform().children())
            shown = shown && piece->gameObject().activeSelf();
        EXPECT_EQ(h.tag(), shown ? "HintActive" : "Hint") << hint;
        return shown;
    }
    // Reads what the player sees. The stored balance is checked separately, so a label that was
    // not refreshed is noticed.
    std::string balanceText(Player& game) {
        return game.get("HintPointsText").getComponent<TextLabel>()->text;
    }

    // Outlives each game made by enter(), which is what carries hints from one visit to the next.
    // Every test gets its own fixture object and so its own store.
    StoreFile store;
};

TEST_F(Hints, TheHintViewShowsTheBoardOfHintsAndTheBalance) {
    auto game = enter();
    toHints(*game);
    auto& camera = game->get("Main Camera");
    // The view moves sideways only, from x 4 to x 18, with height and depth unchanged.
    EXPECT_EQ(camera.transform().position(), (Vec3{18, 5.6f, -10}));
    EXPECT_EQ(balanceText(*game), "Hint Points: 6");
    EXPECT_FALSE(revealed(*game, "HintA"));
    EXPECT_FALSE(revealed(*game, "HintB"));
    game->tap("HintBack_button");
    game->seconds(0.7);
    EXPECT_EQ(camera.transform().position(), (Vec3{4, 5.6f, -10}));
    // No run has started, so parts can be dropped on the board again. After a run has begun this
    // stays off.
    EXPECT_TRUE(camera.getComponent<Drop>()->enabled());
    EXPECT_TRUE(MainMenu::find(game->world())->enabled());
}

TEST_F(Hints, BuyingSpendsAPointSearchesAndRevealsOneHint) {
    // Written before the game starts, so the key exists and the first start's 6 points are not
    // given. One point allows exactly one purchase and leaves 0 for the second try.
    store.write([](Store& s) { s.setInt("HintPoints", 1); });
    auto game = enter();
    toHints(*game);
    game->takeSounds();
    buy(*game);
    const auto sounds = game->takeSounds();
    EXPECT_EQ(count(sounds, "HintSearch"), 9);
    EXPECT_EQ(count(sounds, "HintFX"), 1);
    EXPECT_EQ(game->store().getInt("HintPoints", -1), 0);
    EXPECT_EQ(balanceText(*game), "Hint Points: 0");
    // Which hint is revealed is not fixed, so the test finds it by its look and carries on with
    // that name. Two unequal bools mean that exactly one is shown.
    const bool a = revealed(*game, "HintA"), b = revealed(*game, "HintB");
    EXPECT_NE(a, b);
    const std::string name = a ? "HintA" : "HintB";
    EXPECT_EQ(game->store().getString("HintLevel4"), name);
    // The effect must stand where the revealed hint is.
    EXPECT_EQ(game->at("HintFX"), game->at(name));
    EXPECT_TRUE(MainMenu::find(game->world())->enabled());

    buy(*game);  // a balance of 0 buys nothing
    EXPECT_TRUE(game->takeSounds().empty());
    EXPECT_EQ(game->store().getInt("HintPoints", -1), 0);
    // The other hint is the one a second purchase would have shown.
    EXPECT_FALSE(revealed(*game, a ? "HintB" : "HintA"));

    // The first game must be gone before the second reads the store, so the reset comes before
    // enter().
    game.reset();  // a later visit shows the hint again
    auto again = enter();
    toHints(*again);
    EXPECT_TRUE(revealed(*again, name.c_str()));
}

TEST_F(Hints, RevealedHintsAreKeptInOrderAndNoneIsBoughtTwice) {
    auto game = enter();
    toHints(*game);
    buy(*game);
    buy(*game);
    const std::string both = game->store().getString("HintLevel4");
    // The names are stored in the order they were bought with one space between them. Either order
    // is accepted because the choice is not fixed.
    EXPECT_TRUE(both == "HintA HintB" || both == "HintB HintA") << both;
    // 6 points less one for each of the two hints.
    EXPECT_EQ(game->store().getInt("HintPoints"), 4);
    game->takeSounds();
    buy(*game);  // every hint shown: nothing spent, no effect
    EXPECT_EQ(game->store().getInt("HintPoints"), 4);
    EXPECT_TRUE(game->takeSounds().empty());
}

TEST_F(Hints, StoredNamesThatAreNoHintAreSkipped) {
    store.write([](Store& s) {
        // Holds a name that is no hint, an empty name between two spaces, the name of a real
        // object that is not a hint, the same hint twice and a trailing space. Only HintB may be
        // revealed by it.
        s.setString("HintLevel4", "Nope  Generator HintB HintB ");
        s.setInt("HintPoints", -3);
    });
    auto game = enter();
    toHints(*game);
    EXPECT_TRUE(revealed(*game, "HintB"));
    EXPECT_FALSE(revealed(*game, "HintA"));
    // The generator exists in the level, so a lookup by name alone would find it and could retag
    // it as a revealed hint.
    EXPECT_EQ(game->get("Generator").tag(), "Unit");
    // A balance below nothing starts again from 0.
    EXPECT_EQ(game->store().getInt("HintPoints", -1), 0);
    buy(*game);
    EXPECT_FALSE(revealed(*game, "HintA"));
}

TEST_F(Hints, TheHintViewFreezesARunAndGivesItsSpeedBack) {
    auto game = enter();
    game->put("Pusher", {3, 9});
    // This button starts the run at a time scale of 4.5. A speed other than 1 is needed to tell
    // giving the speed back from setting the normal one.
    game->tap("SpeedX4_button");
    game->seconds(0.3);
    ASSERT_FLOAT_EQ(game->world().time().timeScale, 4.5f);
    toHints(*game);
    EXPECT_FLOAT_EQ(game->world().time().timeScale, 0.f);
    const auto cells = game->world().findAllWithTag("BinaryCell");
    // Positions are copied as values, since the cell pointers would show the later position on
    // both sides of the comparison.
    std::vector<Vec3> before;
    for (GameObject* c : cells) before.push_back(c->transform().position());
    game->seconds(1);
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->transform().position(), before[i]);
    game->tap("HintBack_button");
    game->seconds(0.7);
    EXPECT_FLOAT_EQ(game->world().time().timeScale, 4.5f);
    GameObject& camera = game->get("Main Camera");
    EXPECT_FALSE(camera.getComponent<Drop>()->enabled());  // a run has started
    EXPECT_FALSE(camera.getComponent<Drag>()->enabled());
    EXPECT_TRUE(camera.getComponent<PlayMenu>()->enabled());
}

TEST(LevelMenu, ResetEmptiesTheBoardAndKeepsTheSavedOne) {
    StoreFile store;
    store.savePusher(3, 4, 5);
    Player game(3, store.path(), shellContent());
    // Shows that the saved board was loaded, so that there is something for the reset to remove.
    ASSERT_NE(game.unitAt({4, 5}), nullptr);
    game.takeSounds();
    game.tap("Reset_button");
    game.frames(3);
    EXPECT_EQ(count(game.takeSounds(), "Delete"), 1);
    EXPECT_EQ(game.world().sceneName(), "Level_3");
    EXPECT_EQ(game.unitAt({4, 5}), nullptr);
    // Only the level's own parts are left, so the player's pusher is gone from the whole scene and
    // not merely from its cell.
    EXPECT_EQ(game.world().findAllWithTag("Unit").size(), 2u);  // the generator and collector
    EXPECT_EQ(game.get("Pusher_text").getComponent<TextLabel>()->text, "2");
    // Reset clears the scene but not the record, so a later visit could still load this board.
    EXPECT_TRUE(game.store().has(BoardRecord::key(3, 4, 5)));
    // The flag marks a reset in progress and must be down again once the level is back.
    EXPECT_FALSE(game.world().findWithTag("GameManager")->getComponent<GameManager>()->_Reset);
}

}  // namespace
}  // namespace cw
