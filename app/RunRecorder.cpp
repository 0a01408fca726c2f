#include "app/RunRecorder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Scripts/BoardRecord.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

// The world's rectangle in the picture: the board's width, from the board's foot to above
// the level's name.
constexpr float kLeft = BoardRecord::kMinX - 0.5f, kRight = BoardRecord::kMaxX + 0.5f;
constexpr float kBottom = BoardRecord::kMinY - 0.5f, kTop = 13.3f;

// Where frame i of a recording starts, in centiseconds.
long long centisecondsOf(long long frame) {
    return (frame * 100 + RunRecorder::kFramesPerSecond / 2) / RunRecorder::kFramesPerSecond;
}

struct Frame {
    int drawHeight;   // the height the whole view is drawn at, for kWidth across the board
    int top, height;  // the rows kept
};

Frame frameFor(const Camera& camera) {
    const float pixelsPerUnit = RunRecorder::kWidth / (kRight - kLeft);
    const int drawHeight =
        std::max(1, static_cast<int>(std::lround(2 * camera.orthographicSize * pixelsPerUnit)));
    const float centre = camera.transform().position().y;
    auto row = [&](float y) {
        return std::clamp(
            static_cast<int>(std::lround(drawHeight / 2.f - (y - centre) * pixelsPerUnit)), 0,
            drawHeight);
    };
    return {drawHeight, row(kTop), std::max(1, row(kBottom) - row(kTop))};
}

}  // namespace

RunRecorder::RunRecorder(PictureDrawer draw) : draw_(std::move(draw)) {}

RunRecorder::~RunRecorder() = default;

void RunRecorder::start(const std::filesystem::path& file) {
    if (file.empty()) throw std::runtime_error("a recording needs a file name");
    gif_.reset();
    held_.reset();
    file_ = file;
    elapsed_ = 0;
    next_ = 0;
}

void RunRecorder::frame(World& world, float deltaTime) {
    if (file_.empty()) return;
    // The frame due at the start of this game frame's time.
    const auto due = static_cast<long long>(std::floor(elapsed_ * kFramesPerSecond + 1e-6));
    elapsed_ += deltaTime;
    if (due < next_) return;
    capture(world, due);
    next_ = due + 1;
}

void RunRecorder::capture(World& world, long long index) {
    const Camera* camera = Camera::showing(world);
    if (!camera || camera->orthographicSize <= 0) return;
    const Frame f = frameFor(*camera);
    if (!draw_) throw std::runtime_error("no renderer to draw the frames with");
    const std::vector<std::uint8_t> view = draw_(world, kWidth, f.drawHeight);
    const auto row = [&](int y) {
        return view.begin() + static_cast<std::ptrdiff_t>(y) * kWidth * 4;
    };
    std::vector<std::uint8_t> kept(row(f.top), row(f.top + f.height));
    // The first frame fixes the picture's size; a later camera that changes it is cut to fit.
    if (!gif_) gif_ = std::make_unique<GifEncoder>(file_, kWidth, f.height);
    kept.resize(static_cast<std::size_t>(gif_->width()) * static_cast<std::size_t>(gif_->height()) *
                4);
    addHeld(index);
    held_ = std::move(kept);
    heldIndex_ = index;
}

void RunRecorder::addHeld(long long nextIndex) {
    if (!held_) return;
    const auto shown = centisecondsOf(nextIndex) - centisecondsOf(heldIndex_);
    gif_->add(std::move(*held_), static_cast<int>(shown));
    held_.reset();
}

int RunRecorder::finish() {
    const std::filesystem::path file = std::exchange(file_, {});
    if (!gif_) throw std::runtime_error(file.string() + ": nothing was recorded");
    const auto end = static_cast<long long>(std::floor(elapsed_ * kFramesPerSecond + 1e-6));
    addHeld(std::max(end, heldIndex_ + 1));
    const std::unique_ptr<GifEncoder> gif = std::move(gif_);
    gif->finish();
    return gif->frames();
}

}  // namespace cw
