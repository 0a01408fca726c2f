#pragma once
#include <filesystem>

#include "app/RunRecorder.h"

namespace cw {

class World;

// F12 in the window, or the in-game menu's record button: records the next run, from its start
// until the fourth cell is in (and a moment after, so that the solved board shows) or ten seconds
// have passed, into a GIF in the player's pictures folder. F12 again before the run starts calls it
// off; Stop ends it early. The line under the board says when it waits, when it records and where
// the file went.
class NextRunRecording {
public:
    static constexpr double kLongest = 10;       // seconds
    static constexpr double kAfterSolved = 0.5;  // seconds

    // `folder`: where the GIFs go.
    NextRunRecording(PictureDrawer draw, std::filesystem::path folder);

    // After each frame of the game, `deltaTime` real seconds long.
    void frame(World& world, float deltaTime);

    // The pictures folder of the desktop (XDG), else `fallback`.
    static std::filesystem::path picturesFolder(const std::filesystem::path& fallback);

private:
    enum class State { Idle, Waiting, Recording };

    void begin(World& world);
    void record(World& world, float deltaTime);
    void end(World& world);

    RunRecorder recorder_;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    State state_ = State::Idle;
    double solvedFor_ = -1;  // seconds since the fourth cell, or negative
};

}  // namespace cw
