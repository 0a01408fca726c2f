#include "platform/backends/sdl/Window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace cw::sdl {

namespace {

// A held key repeats nothing: each press is one action in the game.
void keyDown(const SDL_Keysym& key, std::vector<Key>& keys) {
    const char* name = SDL_GetKeyName(key.sym);
    if (!name || !*name) return;
    keys.push_back(
        {name, (key.mod & KMOD_CTRL) != 0, (key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_ALT) != 0});
}

// Shrinks the requested size to fit the usable part of the display, keeping its shape.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const float room = 0.95f;  // leave space for the window's title bar
    const float shrink = std::min({1.f, room * usable.w / static_cast<float>(width),
                                   room * usable.h / static_cast<float>(height)});
    width = static_cast<int>(width * shrink);
    height = static_cast<int>(height * shrink);
}

// A desktop without X11 or Wayland has no display; asking SDL would only add the display
// libraries' own complaints to ours.
void checkDesktopSession() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        throw NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
#endif
}

// With no display SDL may fall back on a driver that draws nowhere; a player would see nothing.
// Asked for by name (SDL_VIDEODRIVER), it is the caller's choice.
const char* displaylessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_getenv("SDL_VIDEODRIVER")) return nullptr;
    const std::string name = driver;
    return name == "offscreen" || name == "dummy" ? driver : nullptr;
}

// Without a GPU device, OpenGL could only be emulated on the CPU; not even loading it saves the
// emulator's 50 MB. Elsewhere a device is assumed, and checked below once OpenGL is running.
bool hasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    return std::filesystem::exists("/dev/dri", error);
#else
    return true;
#endif
}

// OpenGL drawn by the CPU (Mesa's llvmpipe or softpipe: virtual machines, Xvfb). There SDL's
// software renderer draws the same frame for a fraction of the CPU time and memory: no JIT, no
// rasteriser threads, no copy of every texture.
bool onEmulatedGpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    if (!name) return false;
    const std::string gpu = reinterpret_cast<const char*>(name);
    return gpu.find("llvmpipe") != std::string::npos || gpu.find("softpipe") != std::string::npos;
}

}  // namespace

Window::Window(const char* title, int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The game decides (Device::keepAwake), not SDL's default of keeping every screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    checkDesktopSession();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw NoDisplay(SDL_GetError());
    if (const char* standIn = displaylessDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw NoDisplay(std::string("only SDL's ") + standIn + " video driver is available");
    }
    fitToDisplay(width, height);
    open(title, width, height);
    createRenderer();
}

void Window::createRenderer() {
    const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (named || hasGpuDevice()) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ && !named && onEmulatedGpu(renderer_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (!renderer_) {
        // The window's own pixels bypass OpenGL too.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) fail();
}

void Window::open(const char* title, int width, int height) {
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) fail();
}

void Window::fail() {
    const std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw NoDisplay(why);
}

Window::~Window() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::pollEvents() {
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const Vec2 drawable = drawableSize();
    const Vec2 pixelScale{drawable.x / std::max(1, windowW), drawable.y / std::max(1, windowH)};
    bool running = true;
    hadEvents_ = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        hadEvents_ = true;
        if (event.type == SDL_QUIT) running = false;
        if (event.type == SDL_KEYDOWN && !event.key.repeat) keyDown(event.key.keysym, keys_);
        if (event.type == SDL_MOUSEWHEEL)
            wheel_ +=
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        pointer_.handle(event, pixelScale, drawable);
    }
    return running;
}

void Window::feedInput(Input& input) {
    pointer_.feed(input);
    input.feedKeys(std::exchange(keys_, {}), std::exchange(wheel_, 0));
}

void Window::keepAwake(bool awake) {
    if (awake == awake_) return;
    awake_ = awake;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Window::present() {
    SDL_RenderPresent(renderer_);
    ++presented_;
}

FramePacer::FramePacer()
    : frequency_(SDL_GetPerformanceFrequency()),
      due_(SDL_GetPerformanceCounter()),
      lastShown_(due_) {}

float FramePacer::waitForNextFrame(int targetFrameRate) {
    const std::uint64_t slot =
        frequency_ / static_cast<std::uint64_t>(std::max(1, targetFrameRate));
    due_ += slot;
    // Sleeping, never spinning: the time a frame costs is the game's work alone.
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (now < due_) {
        SDL_Delay(static_cast<Uint32>((due_ - now) * 1000 / frequency_));
        now = SDL_GetPerformanceCounter();
    }
    // Slots are kept on a fixed grid so that rounding in the sleeps does not slow the rate; a
    // frame that ran over by more than a slot starts the grid afresh instead of racing to catch up.
    if (now > due_ + slot) due_ = now;
    const double took = static_cast<double>(now - lastShown_) / static_cast<double>(frequency_);
    lastShown_ = now;
    return static_cast<float>(std::min(took, 0.1));
}

}  // namespace cw::sdl
