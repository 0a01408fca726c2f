#pragma once
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/backends/sdl/PointerTracker.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

struct SDL_Renderer;
struct SDL_Window;

namespace cw::sdl {

// There is no display to open a window on.
class NoDisplay : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's window: phone-shaped by default, resizable, drawn at the screen's full pixel
// density, with its renderer and the pointer it reports.
class Window {
public:
    // Throws NoDisplay when video cannot start.
    Window(const char* title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The size of the drawable area in pixels: what the game calls the screen.
    Vec2 drawableSize() const;
    // Handles the events waiting; false once the player closed the window.
    bool pollEvents();
    // Whether the last pollEvents found any: input, or the window shown, uncovered or resized,
    // which may want the picture drawn again.
    bool hadEvents() const { return hadEvents_; }
    // The pointer, the keys pressed and the wheel turned since the last frame.
    void feedInput(Input& input);
    // Whether the screen may dim or sleep while the game runs.
    void keepAwake(bool awake);
    void present();
    // Pictures presented so far: a game that changes nothing presents none.
    std::int64_t presented() const { return presented_; }

private:
    void open(const char* title, int width, int height);
    // The renderer named in SDL_RENDER_DRIVER if any; else the GPU's, or SDL's software renderer
    // where OpenGL would only be emulated on the CPU.
    void createRenderer();
    [[noreturn]] void fail();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    PointerTracker pointer_;
    std::vector<Key> keys_;  // pressed since the last frame
    int wheel_ = 0;
    bool awake_ = false;
    bool hadEvents_ = false;
    std::int64_t presented_ = 0;
};

// Holds frames to the target rate without relying on vertical sync, which stalls the game when
// the window is covered on some desktops.
class FramePacer {
public:
    FramePacer();
    // Waits for the rest of this frame's time slot; returns the seconds the frame took,
    // capped so that a stall (a dragged window, a debugger) does not jump the game ahead.
    float waitForNextFrame(int targetFrameRate);

private:
    std::uint64_t frequency_;
    std::uint64_t due_;        // when the current slot ends
    std::uint64_t lastShown_;  // when the previous wait ended
};

}  // namespace cw::sdl
