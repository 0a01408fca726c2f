// A run recorded as a player's GIF, through the headless driver's `record`: giflib reads it
// back at the board's width, 30 frames a second, looping, small enough to send, and moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <numeric>

#include "Scripts/LevelScene.h"
#include "Scripts/MachineCode.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/ProgressBar.h"
#include "app/GameHost.h"
#include "app/NextRunRecording.h"
#include "app/RunRecorder.h"
#include "platform/backends/sdl/Offscreen.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "tests/editing/Player.h"
#include "tests/editing/Scripted.h"
#include "tests/support/GifFile.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

// The window's renderer drawing in software, as the SDL backend draws a recording's frames.
PictureDrawer software() {
    auto offscreen = std::make_shared<sdl::Offscreen>(sdl::findAssets());
    return [offscreen](World& world, int width, int height) {
        return offscreen->pixels(world, width, height);
    };
}

int play(const std::string& scene, const std::string& script, std::string& err) {
    const Scripted run = Scripted::run({"--scene", scene}, script, software());
    err = run.err;
    return run.status;
}

std::string solutionCode(int number) {
    Content content(GameOptions::builtInContent());
    const LevelScene::Level level = LevelScene(content).read(number);
    return std::get<std::string>(
        MachineCode::encode(number, MachineCode::machineOf(level.solution)));
}

// Level 24 has nine units of six kinds at work; at the fastest speed it is as busy as a board gets.
TEST(Record, TenSecondsOfABusyRunMakeASmallLoopingGifAtThirtyFramesASecond) {
    TempFolder folder;
    const std::string file = folder.file("run.gif");
    std::string err;
    ASSERT_EQ(
        play("Level_24",
             "paste " + solutionCode(24) + "\ntap @SpeedX4_button\nrecord " + file + " 10\n", err),
        0)
        << err;
    const auto gif = test::GifFile::read(file);
    EXPECT_EQ(gif.width, RunRecorder::kWidth);
    EXPECT_GT(gif.height, gif.width) << "the board is taller than wide";
    EXPECT_TRUE(gif.loops);
    EXPECT_EQ(gif.shown.size(), 300u);
    EXPECT_EQ(std::accumulate(gif.delays.begin(), gif.delays.end(), 0), 1000);
    for (int delay : gif.delays) EXPECT_TRUE(delay == 3 || delay == 4) << delay;
    EXPECT_NE(gif.shown.front(), gif.shown.back());
    EXPECT_LT(std::filesystem::file_size(file), 2'000'000u);
}

TEST(Record, AFileThatCannotBeWrittenStopsTheScriptNamingIt) {
    TempFolder folder;
    const std::string file = folder.file("missing/run.gif");
    std::string err;
    EXPECT_EQ(play("Level_1", "record " + file + " 1\n", err), 1);
    EXPECT_NE(err.find("record " + file + ": "), std::string::npos) << err;
    EXPECT_EQ(play("Level_1", "record run.png 1\n", err), 2);
    EXPECT_NE(err.find("line 1: a recording is a .gif file"), std::string::npos) << err;
}

// The first of the game's levels that is no lesson: a lesson opens its board as it teaches.
int firstPlainLevel() {
    Content content(GameOptions::builtInContent());
    for (int n = 1;; ++n)
        if (!LevelScene(content).read(n).tutorial) return n;
}

// The window's F12, on the game's own frame loop: it waits for the run, records it to the
// fourth cell and a moment more, and says where the file went.
TEST(Record, F12RecordsTheNextRunUntilItIsSolved) {
    TempFolder folder;
    GameHost host(GameOptions{});
    const int number = firstPlainLevel();
    ASSERT_TRUE(host.start("Level_" + std::to_string(number)));
    NextRunRecording recording(software(), folder.path());
    World& world = host.world();
    auto frame = [&](std::vector<std::string> keys = {}) {
        std::vector<Key> pressed;
        for (const std::string& k : keys) pressed.push_back(*Key::parse(k));
        host.input().feedKeys(pressed, 0);
        host.frame();
        recording.frame(world, world.time().deltaTime);
    };
    Log::take();
    frame();
    host.clipboard().setText(solutionCode(number));
    frame({"ctrl+v", "f12"});
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "nothing records before the run";
    auto* menu = world.findWithTag("MainCamera")->getComponent<PlayMenu>();
    menu->SpeedX4Icons();
    menu->startRun();
    world.time().timeScale = 4.5f;
    for (int i = 0; i < 60 * 12; ++i) frame();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(
        files[0].filename().string().starts_with("Cellwork level " + std::to_string(number) + " "));
    const auto gif = test::GifFile::read(files[0]);
    EXPECT_LT(gif.shown.size(), 300u) << "solved before ten seconds were up";
    EXPECT_GE(world.findAll<ProgressBar>().front()->progress, ProgressBar::kCellsToSolve);
    const auto log = Log::take();
    const std::string saved = "on screen: GIF of " + std::to_string(gif.shown.size()) +
                              " frames saved to " + files[0].string();
    EXPECT_NE(std::find(log.begin(), log.end(), saved), log.end());
}

// The in-game menu's button asks as F12 does, and closes the menu so the run can start.
TEST(Record, TheInGameMenuButtonAsksForTheNextRun) {
    TempFolder folder;
    Player game("Boot");
    NextRunRecording recording(software(), folder.path());
    game.tap("MainMenu_button");
    game.tap("Record_icon");
    EXPECT_TRUE(game.world().device().recordRequested);
    EXPECT_EQ(game.find("SoundMenu"), nullptr) << "the menu closed";
    Log::take();
    recording.frame(game.world(), 1.f / 60);
    EXPECT_FALSE(game.world().device().recordRequested);
    const auto log = Log::take();
    EXPECT_NE(
        std::find(log.begin(), log.end(), "on screen: The next run will be recorded as a GIF"),
        log.end());
}

}  // namespace
}  // namespace cw
