// The in-game menu from "Boot": opening pauses, the volume bars under a pressed and sliding
// finger, OK giving the speed back, Exit before and after a run and on the selection, and the
// desktop keys; then the screen fit.
#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/CameraFitToScreen.h"
#include "Scripts/Game.h"
#include "Scripts/LevelPartsManager.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/SoundMenu.h"
#include "Shell.h"
#include "app/HeadlessDriver.h"
#include "platform/render/Render.h"

namespace cw {
namespace {

// Used on the list that takeSounds() returns and empties, so a count covers just the time since
// the previous call.
int count(const std::vector<std::string>& sounds, const char* name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// Reaches the window through the manager's field, so it can be asked for its state while closed.
// The manager stays across scene changes, which lets the same call work in a level and on the
// selection.
GameObject& window(Player& game) {
    return *game.world().findWithTag("GameManager")->getComponent<GameManager>()->SoundMenu;
}

// The name of the picture a volume bar shows. Pictures count from 1 and steps from 0, so step 0
// shows _01, step 3 shows _04 and step 5 shows _06.
std::string picture(Player& game, const char* bar) {
    return game.child("SoundMenu", bar).getComponent<SpriteRenderer>()->sprite;
}

TEST(InGameMenu, OpeningPausesAndOkGivesTheSpeedBack) {
    StoreFile store;
    Player game(3, store.path(), shellContent());
    game.put("Pusher", {4, 5});
    // Starts a run at 4.5, so that the speed given back by OK differs from the normal 1.
    game.tap("SpeedX4_button");
    game.frames(5);
    game.takeSounds();
    game.tap("MainMenu_button");
    ASSERT_TRUE(window(game).activeSelf());
    EXPECT_TRUE(GameManager::isGameOnPause);
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 0.f);
    EXPECT_EQ(count(game.takeSounds(), "MenuOpen"), 1);
    EXPECT_EQ(picture(game, "MusicBar"), "sound_Bar/sound_Bar_06");  // step 5 of a fresh game
    game.tap("Stop_button");  // the gate is closed: nothing but the menu takes taps
    EXPECT_EQ(game.world().sceneName(), "Level_3");
    // The tap on Stop had no effect if the run is still marked as playing; the scene name alone
    // would not show it, as Stop returns to the same level.
    EXPECT_TRUE(game.get("Main Camera").getComponent<PlayMenu>()->_play);
    game.tap("Ok_icon");
    EXPECT_FALSE(window(game).activeSelf());
    EXPECT_FALSE(GameManager::isGameOnPause);
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 4.5f);
    EXPECT_EQ(count(game.takeSounds(), "MenuClose"), 1);
}

TEST(InGameMenu, AFingerSlidingAlongABarSetsEachStepItEnters) {
    StoreFile store;
    Player game("Boot", store.path(), shellContent());
    game.tap("MainMenu_button");
    std::vector<int> heard;
    // Records each step the event reports, in order, so repeated and skipped steps both show.
    struct Listener {
        std::vector<int>* out;
        void hear(int step) { out->push_back(step); }
    } listener{&heard};
    // Subscribed before the press, because the press itself makes the first change, to step 3.
    EventManager::onMusicVolumeChange.subscribe<&Listener::hear>(&listener);
    game.takeSounds();
    // Both points are taken while the menu is open and are then used as finger positions.
    const Vec2 three = game.at("SoundMenu", "MusicSteps/3");
    const Vec2 six = game.at("SoundMenu", "MusicSteps/6");
    game.press(three);
    game.frames(3);  // held still: no more changes
    EXPECT_EQ(game.store().getInt("MusicVolume_n"), 3);
    EXPECT_EQ(picture(game, "MusicBar"), "sound_Bar/sound_Bar_04");
    // The finger covers the way in six equal moves, the last landing on step 6. The cast matters:
    // in whole numbers i / 6 would be 0 until the last move, and the finger would jump over steps
    // 4 and 5.
    for (int i = 1; i <= 6; ++i) game.move(three + (six - three) * (static_cast<float>(i) / 6));
    game.release(six);
    // The event is static and outlives this test, while the listener is a local object. Leaving it
    // subscribed would let a later change call into a dead object.
    EventManager::onMusicVolumeChange.unsubscribe<&Listener::hear>(&listener);
    // More moves than steps, yet each step is reported once: a change comes on entering a step and
    // not on every move.
    EXPECT_EQ(heard, (std::vector<int>{3, 4, 5, 6}));
    // One sound for each of the four changes.
    EXPECT_EQ(count(game.takeSounds(), "PauseSim"), 4);
    EXPECT_EQ(game.store().getInt("MusicVolume_n"), 6);
    EXPECT_EQ(game.store().getInt("SoundVolume_n"), 5);  // the other bar is untouched
    // Closed and opened again, the step that made the last change changes nothing.
    game.tap("Ok_icon");
    game.tap("MainMenu_button");
    game.takeSounds();
    game.tap(six);
    EXPECT_EQ(count(game.takeSounds(), "PauseSim"), 0);
    game.tap(game.at("SoundMenu", "SoundSteps/0"));
    EXPECT_EQ(game.store().getInt("SoundVolume_n"), 0);
    EXPECT_EQ(picture(game, "SoundBar"), "sound_Bar/sound_Bar_01");
}

TEST(InGameMenu, ExitBeforeARunSavesTheBoardAndAfterOneDoesNot) {
    // Each pass has its own store and game, so the board saved in the first cannot be found in the
    // second.
    for (bool run : {false, true}) {
        SCOPED_TRACE(run ? "after a run" : "before a run");
        StoreFile store;
        Player game(3, store.path(), shellContent());
        game.put("Pusher", {2, 9});
        if (run) {
            game.tap("SpeedX2_button");
            game.frames(2);
            // With the record removed, it can be there at the end only if Exit wrote it.
            game.store().remove(BoardRecord::key(3, 2, 9));  // saved as the run started
        }
        game.tap("MainMenu_button");
        game.takeSounds();
        game.tap("Exit_icon");
        EXPECT_EQ(count(game.takeSounds(), "Transition"), 1);
        waitForFade(game);
        EXPECT_EQ(game.world().sceneName(), "LevelPartsManager");
        EXPECT_FALSE(window(game).activeSelf());
        EXPECT_FALSE(GameManager::isGameOnPause);
        // In the second pass this also shows that the speed of the run does not carry over to the
        // selection.
        EXPECT_FLOAT_EQ(game.world().time().timeScale, 1.f);
        // The record is expected in the pass without a run and must be absent in the other.
        EXPECT_EQ(game.store().has(BoardRecord::key(3, 2, 9)), !run);
    }
}

TEST(InGameMenu, ExitOnTheSelectionEndsTheGameWithTheStoreKept) {
    StoreFile store;
    // The press lands on step 2 of the music bar, as the stored value below shows. The frames and
    // the dump come after Exit on purpose: if the game still ran, the dump would write to the
    // output.
    const std::string script =
        "tap @MainMenu_button\npress 2.64 5.3\nrelease 2.64 5.3\ntap @Exit_icon\n"
        "frames 5\ndump store\n";
    std::istringstream in(script);
    std::ostringstream out, err;
    EXPECT_EQ(
        runHeadless({"--content", shellContent().string(), "--store", store.path()}, in, out, err),
        0)
        << err.str();
    EXPECT_EQ(out.str(), "");  // the game ended at Exit
    // Read from the file after the driver has returned, so the volume must have been saved before
    // the game ended.
    const auto kept = store.contents();
    EXPECT_NE(std::find(kept.begin(), kept.end(),
                        std::pair<std::string, std::string>{"MusicVolume_n", "2"}),
              kept.end());
}

TEST(DesktopKeys, EscapeOpensAndClosesTheMenuAndFTheFrameRate) {
    StoreFile store;
    Player game(3, store.path(), shellContent());
    game.key("escape");
    EXPECT_TRUE(window(game).activeSelf());
    // Written with a capital here, so both spellings of the key must work.
    game.key("Escape");
    EXPECT_FALSE(window(game).activeSelf());
    EXPECT_FLOAT_EQ(game.world().time().timeScale, 1.f);
    EXPECT_EQ(game.find("FrameRate"), nullptr);
    game.key("f");
    // The text depends on the length of a frame, so one has to pass before it is read.
    game.frames(1);
    ASSERT_NE(game.find("FrameRate"), nullptr);
    // 1 over a frame of 1/60 s, unrounded: the shortest text of that float.
    EXPECT_EQ(game.get("FrameRate").getComponent<TextLabel>()->text, "59.999996");
    game.key("f");
    EXPECT_EQ(game.find("FrameRate"), nullptr);
}

TEST(DesktopKeys, ArrowsAndTheWheelChangePartOnTheSelection) {
    StoreFile store;
    Player game("Boot", store.path(), shellContent());
    // Reads the current value on every call, so each check sees the effect of the key before it.
    auto part = [&] {
        return game.get("LevelPartsManager").getComponent<LevelPartsManager>()->LastSelectedPart;
    };
    // Two steps from part 1 lead to 3, the wheel goes back to 2, the first left to 1, and the
    // second left stays there.
    game.key("right");
    game.key("right");
    EXPECT_EQ(part(), 3);
    game.wheel(1);  // away from the player: the part before
    EXPECT_EQ(part(), 2);
    game.key("left");
    game.key("left");  // no part before the first
    EXPECT_EQ(part(), 1);
    EXPECT_EQ(game.store().getInt("LastSelectedPart"), 1);
}

TEST(ScreenFit, NarrowScreensFitTheBoardsWidth) {
    struct Case {
        int width, height;
        float size;
    };
    // The first size keeps half the width at 3.7 units: 3.7 * 2340 / 1080 is about 8.02, and 8.02
    // * 1080 / 2340 gives 3.7 again. At 1080x1920 that formula would give only 6.58, but 7 is
    // expected. The last two screens keep the 8 the camera starts with.
    for (const Case c : {Case{1080, 2340, 3.7f * 2340 / 1080}, Case{1080, 1920, 7},
                         Case{1536, 2048, 8}, Case{2340, 1080, 8}}) {
        World world;
        // The screen size is set before the component is added. No frame is run in this test, so
        // the fit must be finished when addComponent returns.
        world.device().screenWidth = c.width;
        world.device().screenHeight = c.height;
        registerRenderComponents();
        registerGameComponents();
        GameObject& o = world.create("Camera");
        auto& camera = o.addComponent<Camera>();
        camera.orthographicSize = 8;
        o.addComponent<CameraFitToScreen>();
        EXPECT_NEAR(camera.orthographicSize, c.size, 1e-4) << c.width << "x" << c.height;
        EXPECT_TRUE(world.device().keepAwake);
        EXPECT_EQ(world.time().targetFrameRate, 60);
    }
}

}  // namespace
}  // namespace cw
