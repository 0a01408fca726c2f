#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/WindowGame.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/core/World.h"

namespace cw {
namespace {

// A picture as 0xRRGGBB a pixel, rows top first, whatever the surface's format.
std::vector<Uint32> rgb(SDL_Surface& surface) {
    SDL_Surface* plain = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGB888, 0);
    std::vector<Uint32> out;
    if (!plain) return out;
    for (int y = 0; y < plain->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(plain->pixels) +
                                                          y * plain->pitch);
        for (int x = 0; x < plain->w; ++x) out.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(plain);
    return out;
}

// The game in its window on SDL's dummy video driver, frame after frame as the window runs it
// (unpaced: each frame is a 60th of a second). After every frame the window's picture is read
// back and compared with the game drawn afresh: a frame that should have been drawn and was
// not leaves a stale picture behind.
class WindowFrameTest : public ::testing::Test {
protected:
    static WindowOptions selection() {
        WindowOptions options;
        options.game.store = ":memory:";
        return options;
    }

    SDL_Window* window() const { return SDL_RenderGetWindow(game.window().renderer()); }
    World& world() { return game.host().world(); }

    // One frame; whether it presented a picture.
    bool frame() {
        const std::int64_t before = game.window().presented();
        game.frame();
        return game.window().presented() > before;
    }
    // Frames until 30 in a row have presented nothing, each checked against a fresh drawing;
    // the number of frames presented, or -1 if the game never came to rest.
    int untilAtRest(const char* what) {
        int presented = 0;
        for (int frames = 0, quiet = 0; frames < 900; ++frames) {
            const bool shown = frame();
            presented += shown ? 1 : 0;
            quiet = shown ? 0 : quiet + 1;
            EXPECT_TRUE(showsTheGame()) << what << ": frame " << frames << " is stale";
            if (::testing::Test::HasFailure() || quiet == 30) return presented;
        }
        return -1;
    }
    bool showsTheGame() {
        SDL_Surface& screen = *SDL_GetWindowSurface(window());
        return rgb(screen) == freshDrawing(screen.w, screen.h, screen.format->format);
    }
    std::vector<Uint32> freshDrawing(int width, int height, Uint32 format) {
        if (!surface_ || surface_->w != width || surface_->h != height) {
            scene_.reset();
            if (renderer_) SDL_DestroyRenderer(renderer_);
            if (surface_) SDL_FreeSurface(surface_);
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
            scene_ = std::make_unique<sdl::SceneRenderer>(renderer_, assets_, density_);
        }
        scene_->draw(world());
        return rgb(*surface_);
    }
    void push(SDL_Event event) {
        event.key.windowID = SDL_GetWindowID(window());  // the same place in every event
        SDL_PushEvent(&event);
    }

    void TearDown() override {
        scene_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    WindowGame game{selection()};
    sdl::AssetPaths assets_ = sdl::findAssets();
    // The window keeps the sprites it chose at its first size.
    sdl::SpriteDensity density_ =
        assets_.spriteDensityFor(static_cast<int>(game.window().drawableSize().x));
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::SceneRenderer> scene_;
};

TEST_F(WindowFrameTest, AtRestNothingIsPresentedAndEveryChangeShowsAtOnce) {
    ASSERT_GE(untilAtRest("the selection opening"), 1);
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(frame()) << "idle frame " << i;

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 200;
    SDL_Event right{};
    right.type = SDL_KEYDOWN;
    right.key.keysym.sym = SDLK_RIGHT;
    struct Change {
        const char* what;
        std::function<void()> make;
        bool fromTheWindow;  // an event, which is drawn on the next frame whatever it changed
    };
    const Change changes[] = {
        {"a pointer move", [&] { push(motion); }, true},
        {"the next part of the selection, by key", [&] { push(right); }, true},
        {"a level entered: the fade and the scene load",
         [&] { world().findWithTag("GameManager")->sendMessage("EnterLevel", 5); }, false},
        {"a smaller window", [&] { SDL_SetWindowSize(window(), 300, 650); }, true},
    };
    for (const Change& change : changes) {
        change.make();
        if (change.fromTheWindow) {
            EXPECT_TRUE(frame()) << change.what << " is not drawn on the next frame";
            EXPECT_TRUE(showsTheGame()) << change.what;
        }
        EXPECT_GE(untilAtRest(change.what), 0) << change.what << ": never at rest";
    }
    EXPECT_EQ(world().sceneName(), "Level_5");
}

}  // namespace
}  // namespace cw
