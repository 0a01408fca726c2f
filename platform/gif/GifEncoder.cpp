/*
 * Turns queued RGBA pictures into an animated GIF on one worker thread. The constructor writes the
 * file's header and then starts the thread; add() hands frames over through a queue under the
 * mutex, and work() takes them off in order and passes them to write(). There a frame is compared
 * with the last one written, cut to the changed rectangle, quantised and encoded row by row. While
 * the thread runs, the giflib handle and previous_ are used by it alone until finish() has joined
 * it, so neither needs the lock. A failure in the thread is kept as text and thrown later by
 * finish().
 */
#include "platform/gif/GifEncoder.h"

#include <gif_lib.h>
#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace cw {

namespace {

constexpr int kQuantizeSpeed = 8;  // 1 slowest and best to 10 fastest; flat game art needs little

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// Reads a pixel's four bytes as one number so that two pixels compare in one step. The number is
// good for equality only, since its byte order depends on the machine.
std::uint32_t pixelAt(const std::vector<std::uint8_t>& rgba, std::size_t i) {
    std::uint32_t p = 0;
    std::memcpy(&p, rgba.data() + i * 4, 4);
    return p;
}

// The smallest rectangle holding every pixel that differs; empty when none does.
Rect changedRect(const std::vector<std::uint8_t>& now, const std::vector<std::uint8_t>& before,
                 int width, int height) {
    if (before.empty()) return {0, 0, width, height};
    // The bounds start inside out, so the first differing pixel sets all four, and right stays -1
    // if none differs. Changes at (3, 5) and (7, 2) alone give left 3, top 2, width 5 and height
    // 4.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x);
            if (pixelAt(now, i) == pixelAt(before, i)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// A frame's pixels quantised to at most 256 colours, one of them perhaps transparent.
struct Indexed {
    std::vector<GifColorType> colours;
    std::vector<GifPixelType> pixels;
    int transparent = NO_TRANSPARENT_COLOR;
};

// The rectangle's pixels, those unchanged since `before` made transparent.
std::vector<std::uint8_t> cutOut(const std::vector<std::uint8_t>& now,
                                 const std::vector<std::uint8_t>& before, int width, Rect r) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(r.width) *
                                  static_cast<std::size_t>(r.height) * 4);
    std::size_t o = 0;
    for (int y = r.top; y < r.top + r.height; ++y)
        for (int x = r.left; x < r.left + r.width; ++x, o += 4) {
            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x);
            // The source's alpha is not carried over: alpha in the result says only whether the
            // pixel changed. A pixel whose alpha alone differs still counts as changed, because
            // the comparison covers all four bytes.
            std::memcpy(out.data() + o, now.data() + i * 4, 3);
            const bool same = !before.empty() && pixelAt(now, i) == pixelAt(before, i);
            out[o + 3] = same ? 0 : 255;
        }
    return out;
}

Indexed quantize(const std::vector<std::uint8_t>& rgba, Rect r) {
    liq_attr* attr = liq_attr_create();
    liq_set_speed(attr, kQuantizeSpeed);
    // The image reads rgba in place, so the buffer must outlive it; a gamma of 0 selects the
    // library's default.
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), r.width, r.height, 0);
    liq_result* result = nullptr;
    Indexed out;
    const bool ok = image && liq_image_quantize(image, attr, &result) == LIQ_OK;
    if (ok) {
        liq_set_dithering_level(result, 0);
        out.pixels.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
        liq_write_remapped_image(result, image, out.pixels.data(), out.pixels.size());
        const liq_palette* palette = liq_get_palette(result);
        for (unsigned i = 0; i < palette->count; ++i) {
            const liq_color c = palette->entries[i];
            out.colours.push_back({c.r, c.g, c.b});
            // A GIF frame can name just one transparent index, so the first palette entry nearer
            // to clear than to opaque takes it.
            if (c.a < 128 && out.transparent == NO_TRANSPARENT_COLOR)
                out.transparent = static_cast<int>(i);
        }
    }
    // The library's handles are released before a failed quantisation is thrown, since nothing
    // else would free them.
    if (result) liq_result_destroy(result);
    if (image) liq_image_destroy(image);
    liq_attr_destroy(attr);
    if (!ok) throw std::runtime_error("cannot choose a frame's colours");
    return out;
}

// A frame with nothing new: one transparent pixel keeps its place in time.
Indexed unchanged() {
    // Two entries are the smallest colour table a GIF can have. The pixel's index 0 is also the
    // transparent one, so its black is not drawn.
    return {{{0, 0, 0}, {0, 0, 0}}, {0}, 0};
}

}  // namespace

// Keeps giflib's types out of the header. A null gif means that no file is open, which is how
// finish() knows that nothing is left to do.
struct GifEncoder::File {
    GifFileType* gif = nullptr;

    void check(int status, const char* what) const {
        if (status != GIF_OK)
            throw std::runtime_error(
                std::string("cannot write ") + what + ": " +
                (GifErrorString(gif->Error) ? GifErrorString(gif->Error) : "unknown error"));
    }
};

GifEncoder::GifEncoder(const std::filesystem::path& file, int width, int height)
    : path_(file), width_(width), height_(height), file_(std::make_unique<File>()) {
    // A GIF stores its width and height in 16 bits each.
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        throw std::runtime_error(path_.string() + ": no GIF of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    int error = 0;
    file_->gif = EGifOpenFileName(path_.c_str(), false, &error);
    if (!file_->gif)
        throw std::runtime_error("cannot write " + path_.string() + ": " +
                                 (GifErrorString(error) ? GifErrorString(error) : "unknown error"));
    try {
        // The control and application extensions belong to GIF89, and the version has to be chosen
        // before the screen descriptor writes it out.
        EGifSetGifVersion(file_->gif, true);
        file_->check(EGifPutScreenDesc(file_->gif, width, height, 8, 0, nullptr), "the screen");
        // The NETSCAPE2.0 block with a loop count of 0: loop for ever.
        static const GifByteType kApplication[] = "NETSCAPE2.0";
        GifByteType loop[3] = {1, 0, 0};
        file_->check(EGifPutExtensionLeader(file_->gif, APPLICATION_EXT_FUNC_CODE), "the loop");
        file_->check(EGifPutExtensionBlock(file_->gif, 11, kApplication), "the loop");
        file_->check(EGifPutExtensionBlock(file_->gif, 3, loop), "the loop");
        file_->check(EGifPutExtensionTrailer(file_->gif), "the loop");
    } catch (const std::runtime_error& e) {
        // A constructor that throws gets no destructor call, so the file has to be closed here.
        EGifCloseFile(file_->gif, &error);
        throw std::runtime_error(path_.string() + ": " + e.what());
    }
    // Started last, when the header is written and the fields the thread uses are ready.
    worker_ = std::thread([this] { work(); });
}

GifEncoder::~GifEncoder() {
    try {
        finish();
    } catch (const std::exception&) {
        // The caller that wanted to know called finish() itself.
    }
}

void GifEncoder::add(std::vector<std::uint8_t> rgba, int centiseconds) {
    if (rgba.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)
        throw std::invalid_argument("a GIF frame of the wrong size");
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({std::move(rgba), centiseconds});
    }
    ++queued_;
    wake_.notify_one();
}

void GifEncoder::work() {
    // libimagequant parallelises with OpenMP, whose idle threads spin: one frame at a time on
    // this thread keeps the other cores for the game.
    omp_set_num_threads(1);
    for (;;) {
        Frame frame;
        {
            std::unique_lock lock(mutex_);
            // Closing alone does not end the thread: it returns only once the queue is empty, so
            // frames queued before finish() still get their turn.
            wake_.wait(lock, [&] { return closing_ || !queue_.empty(); });
            if (queue_.empty()) return;
            frame = std::move(queue_.front());
            queue_.pop_front();
            if (!error_.empty()) continue;  // the file is lost already; drain the queue
        }
        try {
            // The lock is not held here, so add() need not wait while a frame is encoded.
            write(frame);
        } catch (const std::exception& e) {
            const std::lock_guard lock(mutex_);
            error_ = e.what();
        }
    }
}

void GifEncoder::write(const Frame& frame) {
    const Rect rect = changedRect(frame.rgba, previous_, width_, height_);
    const Indexed indexed =
        rect.width == 0 ? unchanged() : quantize(cutOut(frame.rgba, previous_, width_, rect), rect);
    const Rect placed = rect.width == 0 ? Rect{0, 0, 1, 1} : rect;
    // DISPOSE_DO_NOT leaves the picture standing, so transparent pixels show what earlier frames
    // drew. Storing only the changed rectangle depends on this.
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, frame.centiseconds, indexed.transparent};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    file_->check(EGifPutExtension(file_->gif, GRAPHICS_EXT_FUNC_CODE, 4, extension), "a frame");
    // A colour table holds a power of two entries.
    const int bits = std::max(1, GifBitSize(static_cast<int>(indexed.colours.size())));
    std::vector<GifColorType> table(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});
    std::copy(indexed.colours.begin(), indexed.colours.end(), table.begin());
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(table.size()), table.data());
    if (!map) throw std::runtime_error("out of memory for a colour table");
    const int status = EGifPutImageDesc(file_->gif, placed.left, placed.top, placed.width,
                                        placed.height, false, map);
    // giflib has made its own copy of the map. Ours is freed before the status is checked, because
    // a throw would leak it.
    GifFreeMapObject(map);
    file_->check(status, "a frame");
    // EGifPutLine wants a line it may write to, while indexed is const, so each row passes through
    // this buffer.
    std::vector<GifPixelType> row(static_cast<std::size_t>(placed.width));
    for (int y = 0; y < placed.height; ++y) {
        const auto start = indexed.pixels.begin() + static_cast<std::ptrdiff_t>(y) * placed.width;
        std::copy(start, start + placed.width, row.begin());
        file_->check(EGifPutLine(file_->gif, row.data(), placed.width), "a frame");
    }
    previous_ = frame.rgba;
}

void GifEncoder::finish() {
    // Makes a second call harmless, such as the destructor's after an explicit finish().
    if (!file_->gif) return;
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
    int error = 0;
    const bool closed = EGifCloseFile(file_->gif, &error) == GIF_OK;
    // Cleared before anything is thrown, so that the destructor does not close the file twice.
    // With the thread joined, error_ can be read without the lock.
    file_->gif = nullptr;
    if (!error_.empty()) throw std::runtime_error(path_.string() + ": " + error_);
    if (!closed)
        throw std::runtime_error("cannot finish " + path_.string() + ": " +
                                 (GifErrorString(error) ? GifErrorString(error) : "unknown error"));
}

}  // namespace cw
