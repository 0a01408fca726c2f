#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <cstdint>
#include <functional>

#include "platform/gif/GifEncoder.h"

namespace cw {

class World;

// Draws the world as the window would at a size, as 8-bit RGBA rows top first; throws on
// failure. The SDL backend gives it.
using PictureDrawer = std::function<std::vector<std::uint8_t>(World&, int width, int height)>;

// Records the game into an animated GIF: the board with the progress bar and the level's name
// over it, 540 pixels wide, 30 frames a second of real time. Each frame is drawn on the game
// thread by the drawer (the software renderer); the encoder turns it into GIF on a thread of
// its own.
class RunRecorder {
public:
    static constexpr int kWidth = 540;
    static constexpr int kFramesPerSecond = 30;

    explicit RunRecorder(PictureDrawer draw);
    ~RunRecorder();

    // Starts a recording into the file; throws std::runtime_error if it cannot be written.
    void start(const std::filesystem::path& file);
    bool recording() const { return gif_ != nullptr; }
    // Real time recorded so far, in seconds.
    double seconds() const { return elapsed_; }
    // After each game frame of `deltaTime` real seconds: draws the frame when one is due.
    void frame(World& world, float deltaTime);
    // Writes out the file; the number of frames in it. Throws std::runtime_error naming the
    // file when it could not be written.
    int finish();

private:
    void capture(World& world, long long index);
    void addHeld(long long nextIndex);

    PictureDrawer draw_;
    std::unique_ptr<GifEncoder> gif_;
    std::filesystem::path file_;
    double elapsed_ = 0;
    long long next_ = 0;  // the index of the next frame to draw; frame i shows the time i / 30 s
    // A drawn frame waits for the next, which decides how long it shows.
    std::optional<std::vector<std::uint8_t>> held_;
    long long heldIndex_ = 0;
};

}  // namespace cw
