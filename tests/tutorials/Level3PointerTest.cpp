// Level 3's one-time pointer at the hint view's button, and the text setter.
#include <gtest/gtest.h>

#include "Scripts/GameManager.h"
#include "Scripts/TXT.h"
#include "Scripts/Tut_Level3.h"
#include "tests/tutorials/Lesson.h"

namespace cw {
namespace {

bool pointerShown(Player& level) {
    return level.child("Tut_Level3", "tut1").activeSelf();
}

TEST(Level3Pointer, ShownOnTheFirstOpeningOnlyAndHiddenByTheHintButton) {
    TempFolder folder;
    // A real file, since a ":memory:" store would not carry the flag over to the second player.
    const std::string store = folder.file("store.db");
    {
        // The inner block destroys this player before the next one opens the same store.
        Player level("Level_3", store, GameOptions::builtInContent());
        EXPECT_TRUE(pointerShown(level));
        EXPECT_EQ(level.store().getInt("Level3_Tutorial", 0), 1) << "stored as soon as shown";
        level.tap({2, 10});  // anything else changes nothing
        EXPECT_TRUE(pointerShown(level));
        level.tap("HintMenu_button");
        EXPECT_FALSE(pointerShown(level));
        level.tap("HintMenu_button");  // again, while hidden: nothing changes
        EXPECT_FALSE(pointerShown(level));
    }
    Player again("Level_3", store, GameOptions::builtInContent());
    EXPECT_FALSE(pointerShown(again));
}

TEST(Level3Pointer, TapsWaitWhileTheGameIsPausedOrFading) {
    Player level("Level_3", ":memory:", GameOptions::builtInContent());
    const Vec2 at = level.at("HintMenu_button");
    // Both flags are static, so each is set back to false within its round; left on, it would hold
    // back taps in the next round and in later tests of this process.
    for (bool* gate : {&GameManager::isGameOnPause, &GameManager::_onFade}) {
        *gate = true;
        level.tap(at);
        *gate = false;
        EXPECT_TRUE(pointerShown(level));
    }
}

TEST(TextSetter, SetsAndClearsTheLabel) {
    Player level("Level_3", ":memory:", GameOptions::builtInContent());
    GameObject& label = level.world().create("Label");
    auto& text = label.addComponent<TextLabel>();
    auto& setter = level.world().create("Setter").addComponent<TXT>();
    // Text takes the label's GameObject, not its TextLabel; the setter has to reach the component
    // from there.
    setter.Text = &label;
    // The first text goes by message name and the second by a direct call, so both ways in are
    // covered.
    setter.gameObject().sendMessage("SetText", std::string("Hello"));
    EXPECT_EQ(text.text, "Hello");
    setter.SetText("");
    EXPECT_EQ(text.text, "");
}

}  // namespace
}  // namespace cw
