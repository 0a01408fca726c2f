#pragma once
#include <string>

#include "Scripts/LevelScene.h"
#include "app/GameHost.h"
#include "app/NextRunRecording.h"
#include "platform/backends/sdl/Assets.h"
#include "platform/backends/sdl/Offscreen.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/backends/sdl/Window.h"

namespace cw {

struct WindowOptions {
    GameOptions game;
    std::string scene;  // a scene to open alone; none: the game from "Boot"
    int level = 0;      // entered through "Boot" when not 0
    bool demo = false;
    int demoLevel = 4;     // the level whose reference solution the demonstration runs
    bool verbose = false;  // the diagnostic log to the terminal too
    std::filesystem::path pictures = ".";  // where F12 puts the GIF of a run
};

// The game in a window, a phone's shape by default: each frame reads the window's events and
// pointer, runs the game's frame at the size the window now has, and draws and shows it when
// the picture changed or an event came.
//
// The demonstration opens a level with its reference solution built in and starts the run, so
// the machine works from the first second.
class WindowGame {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 1170;

    // Throws sdl::NoDisplay with no display, sdl::AssetError for a missing or broken asset and
    // std::runtime_error (after logging why) for a scene that cannot be opened.
    explicit WindowGame(const WindowOptions& options);

    // One frame, shown. False once the player has closed the window or the game has quit.
    bool frame();
    // Sleeps out the rest of the frame's time at the game's target frame rate.
    void pace();
    // Frames until the player quits.
    void run();

    GameHost& host() { return host_; }
    const sdl::Window& window() const { return window_; }

private:
    SceneSource demoSource(const WindowOptions& options);
    void startSound();
    void startDemo();

    sdl::Window window_;
    sdl::AssetPaths assets_;
    sdl::SceneRenderer renderer_;
    GameHost host_;
    LevelScene levels_;
    sdl::Offscreen recordingPictures_;  // draws the frames of a recording, in software
    NextRunRecording recording_;
    sdl::FramePacer pacer_;
    std::string demoScene_;
    bool demoStarted_ = false;
};

}  // namespace cw
