/*
 * Records one run of a level as a GIF, from the moment play begins until shortly after it is
 * solved, it stops or the time limit is reached. The owner calls frame once per game frame, and a
 * small state machine goes from Idle to Waiting to Recording and back to Idle. The run itself is
 * watched through the play menu and the progress bars, and the player is told of results and
 * failures by screen messages.
 */
#include "app/NextRunRecording.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "Scripts/PlayMenu.h"
#include "Scripts/ProgressBar.h"
#include "Scripts/SaveLoad.h"
#include "Scripts/ScreenMessage.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace cw {

namespace {

// A scene without a main camera or play menu counts as not running.
bool running(World& world) {
    GameObject* camera = world.findWithTag("MainCamera");
    auto* menu = camera ? camera->getComponent<PlayMenu>() : nullptr;
    return menu && menu->_play;
}

bool solved(World& world) {
    // One full bar is enough, even if the level has several.
    for (const ProgressBar* bar : world.findAll<ProgressBar>())
        if (bar->progress >= ProgressBar::kCellsToSolve) return true;
    return false;
}

// "Cellwork level 4 2026-12-23 22-41-07.gif": sorts by time, and no characters a desktop
// refuses in a file name.
std::string fileName(int level) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 19 characters and the closing zero, so 32 leave room.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    return "Cellwork level " + std::to_string(level) + " " + stamp + ".gif";
}

// XDG_PICTURES_DIR of ~/.config/user-dirs.dirs, as `XDG_PICTURES_DIR="$HOME/Pictures"`.
std::filesystem::path xdgPictures(const std::filesystem::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream dirs((config && *config ? std::filesystem::path(config) : home / ".config") /
                       "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        // Commented-out lines and other folders' entries do not begin with the key; the first
        // match decides.
        if (!line.starts_with(key) || !line.ends_with('"')) continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // The slash goes with "$HOME", because joining a path that starts with one would replace
        // home: "$HOME/Pictures" leaves "Pictures" to append.
        if (value.starts_with("$HOME")) return home / value.substr(std::string("$HOME/").size());
        return value;
    }
    return home / "Pictures";
}

}  // namespace

NextRunRecording::NextRunRecording(PictureDrawer draw, std::filesystem::path folder)
    : recorder_(std::move(draw)), folder_(std::move(folder)) {}

std::filesystem::path NextRunRecording::picturesFolder(const std::filesystem::path& fallback) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return fallback;
    const std::filesystem::path pictures = xdgPictures(home);
    std::error_code error;
    // The configured folder may not exist, and then the fallback is used rather than a new folder
    // made.
    return std::filesystem::is_directory(pictures, error) ? pictures : fallback;
}

void NextRunRecording::frame(World& world, float deltaTime) {
    // F12, or the in-game menu's record button.
    const bool pressed =
        world.get<Input>().pressed("f12") || std::exchange(world.device().recordRequested, false);
    switch (state_) {
        case State::Idle:
            if (!pressed) return;
            state_ = State::Waiting;
            ScreenMessage::say(world, "The next run will be recorded as a GIF");
            return;
        case State::Waiting:
            if (pressed) {
                state_ = State::Idle;
                ScreenMessage::say(world, "Recording called off");
            } else if (running(world)) {
                begin(world);
            }
            return;
        case State::Recording:
            // A press during a recording has no effect; only record ends it.
            record(world, deltaTime);
            return;
    }
}

void NextRunRecording::begin(World& world) {
    file_ = folder_ / fileName(SaveLoad::currentLevel(world));
    // Below zero means not solved yet; from zero up it counts the seconds since.
    solvedFor_ = -1;
    recorder_.start(file_);
    state_ = State::Recording;
}

void NextRunRecording::record(World& world, float deltaTime) {
    // Stop reloads the scene: the run is over.
    if (!running(world)) return end(world);
    try {
        recorder_.frame(world, deltaTime);
    } catch (const std::exception& e) {
        // The recording is given up without finish, and the next press starts afresh.
        state_ = State::Idle;
        ScreenMessage::say(world, std::string("Cannot record: ") + e.what());
        return;
    }
    // Time is added before the check for a solution, so the solving frame itself counts as 0. Once
    // begun the count goes on, even if a bar drops back.
    if (solvedFor_ >= 0) solvedFor_ += deltaTime;
    if (solvedFor_ < 0 && solved(world)) solvedFor_ = 0;
    if (recorder_.seconds() >= kLongest || solvedFor_ >= kAfterSolved) end(world);
}

void NextRunRecording::end(World& world) {
    // Set before finish, so that a failure there still leaves the recorder ready for another
    // press.
    state_ = State::Idle;
    try {
        const int frames = recorder_.finish();
        ScreenMessage::say(
            world, "GIF of " + std::to_string(frames) + " frames saved to " + file_.string());
    } catch (const std::exception& e) {
        ScreenMessage::say(world, std::string("Cannot record: ") + e.what());
    }
}

}  // namespace cw
