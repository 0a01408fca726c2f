#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cw {

// An animated GIF that loops for ever, written frame by frame. Frames are 8-bit RGBA pictures
// of one size, rows top first. add() only queues a frame: a thread of the encoder's own
// chooses its palette (libimagequant, no dithering, so that still parts stay still) and writes
// it (giflib). Each frame after the first stores only the rectangle that changed since the one
// before, the unchanged pixels in it transparent, which keeps a recorded run small.
class GifEncoder {
public:
    // Opens the file; throws std::runtime_error naming it if it cannot be written.
    GifEncoder(const std::filesystem::path& file, int width, int height);
    // Finishes the file if finish() was not called, swallowing any error.
    ~GifEncoder();
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    // Queues a frame (width * height * 4 bytes) shown for `centiseconds`.
    void add(std::vector<std::uint8_t> rgba, int centiseconds);
    // Waits for the queued frames and closes the file; throws std::runtime_error naming the
    // file and the reason if any frame could not be written.
    void finish();

    int width() const { return width_; }
    int height() const { return height_; }
    // Frames queued so far.
    int frames() const { return queued_; }

private:
    struct Frame {
        std::vector<std::uint8_t> rgba;
        int centiseconds = 0;
    };
    struct File;

    void work();
    void write(const Frame& frame);

    std::filesystem::path path_;
    int width_, height_;
    int queued_ = 0;
    std::unique_ptr<File> file_;
    std::vector<std::uint8_t> previous_;  // the last frame written, as given

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Frame> queue_;
    bool closing_ = false;
    std::string error_;  // the first failure, under the mutex
    std::thread worker_;
};

}  // namespace cw
