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

// The in-level menu's hint button, as the level menu will carry it: layer 14, that name.
GameObject& hintButton(Player& level) {
    GameObject& button = level.world().create("HintMenu_button");
    button.setLayer(static_cast<int>(Layer::LevelMenu));
    button.transform().setPosition({6, 12.9f, 0});
    button.addComponent<BoxCollider>();
    level.frames(1);
    return button;
}

TEST(Level3Pointer, ShownOnTheFirstOpeningOnlyAndHiddenByTheHintButton) {
    TempFolder folder;
    const std::string store = folder.file("store.db");
    {
        Player level("Level_3", store, GameOptions::builtInContent());
        EXPECT_TRUE(pointerShown(level));
        EXPECT_EQ(level.store().getInt("Level3_Tutorial", 0), 1) << "stored as soon as shown";
        level.tap({2, 10});  // anything else changes nothing
        EXPECT_TRUE(pointerShown(level));
        level.tap(hintButton(level).transform().position().xy());
        EXPECT_FALSE(pointerShown(level));
        level.tap({6, 12.9f});  // again, while hidden: nothing changes
        EXPECT_FALSE(pointerShown(level));
    }
    Player again("Level_3", store, GameOptions::builtInContent());
    EXPECT_FALSE(pointerShown(again));
}

TEST(Level3Pointer, TapsWaitWhileTheGameIsPausedOrFading) {
    Player level("Level_3", ":memory:", GameOptions::builtInContent());
    const Vec2 at = hintButton(level).transform().position().xy();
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
    setter.Text = &label;
    setter.gameObject().sendMessage("SetText", std::string("Hello"));
    EXPECT_EQ(text.text, "Hello");
    setter.SetText("");
    EXPECT_EQ(text.text, "");
}

}  // namespace
}  // namespace cw
