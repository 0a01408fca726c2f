/*
 * Builds small worlds of sprites, lines, labels and cameras, draws them without a visible window
 * and checks the resulting pixels. Most tests share a fixture whose camera gives round pixel
 * numbers; they place objects, then call at(), which draws the whole world again before reading
 * one pixel, so a change made between two reads shows in the second. Later tests read whole
 * surfaces to measure text or to compare pictures byte by byte. The last one drives a
 * SceneRenderer directly to check when it decides that a frame needs drawing at all.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/backends/sdl/Offscreen.h"
#include "platform/backends/sdl/SceneRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "tests/support/TempFolder.h"

namespace cw::sdl {
namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

// Lets a failed comparison print the colour as three numbers, which GoogleTest picks up through
// this operator.
std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A 200 x 200 screen at 20 pixels per world unit, the camera at the origin: world (0, 0) is
// pixel (100, 100), and the "pixel" sprite is a white 1 x 1 unit square (20 x 20 pixels).
class SceneRendererTest : public ::testing::Test {
protected:
    // An orthographic size of 5 is half the visible height, so 10 units span 200 pixels, which
    // gives the 20 pixels per unit the tests count on. The log is emptied last so that a test
    // counting log lines sees only its own.
    void SetUp() override {
        registerRenderComponents();
        world.device().screenWidth = 200;
        world.device().screenHeight = 200;
        camera = &world.create("Camera").addComponent<Camera>();
        camera->orthographicSize = 5;
        camera->background = Color::bytes(10, 20, 30);
        Log::take();
    }

    // The object is placed after it gets its parent, through setPosition(), so the point given is
    // in world space. The returned reference lets a test change the sprite further, or reach its
    // object through transform().
    SpriteRenderer& sprite(Vec2 at, Color color, int order = 0, GameObject* parent = nullptr) {
        GameObject& o = world.create("Sprite", parent);
        o.transform().setPosition(at);
        auto& s = o.addComponent<SpriteRenderer>();
        s.sprite = "pixel";
        s.color = color;
        s.order = order;
        return s;
    }

    static Rgb pixel(const SDL_Surface& s, int x, int y) {
        // The pitch is a row's length in bytes and may include padding, so the row is found on a
        // byte pointer first and only then read as 32-bit pixels. This holds only for surfaces
        // with four bytes per pixel.
        const auto* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
        Uint8 r, g, b;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], s.format, &r, &g, &b);
        return {r, g, b};
    }
    // Draws the frame afresh and reads one pixel of it.
    Rgb at(int x, int y) { return pixel(screen.draw(world), x, y); }

    static constexpr Rgb kBackground{10, 20, 30};
    static constexpr Color kRed{1, 0, 0, 1};
    static constexpr Color kBlue{0, 0, 1, 1};
    World world;
    Camera* camera = nullptr;
    Offscreen screen{AssetPaths{CELLWORK_BUILD_ASSETS}};
};

TEST_F(SceneRendererTest, SpriteCoversItsWorldSizeInTheCameraColourElsewhere) {
    sprite({1, 1}, kRed);  // pixels 110..130 across, 70..90 down
    EXPECT_EQ(at(120, 80), (Rgb{255, 0, 0}));
    // The square starts at column 110 and ends at row 90, so this point and the next lie just
    // three pixels outside it.
    EXPECT_EQ(at(107, 80), kBackground);
    EXPECT_EQ(at(120, 93), kBackground);
    EXPECT_EQ(at(5, 5), kBackground);
}

TEST_F(SceneRendererTest, HigherOrderDrawsOnTopWhateverTheCreationOrder) {
    sprite({0, 0}, kRed, 2);
    sprite({0, 0}, kBlue, 1);
    EXPECT_EQ(at(100, 100), (Rgb{255, 0, 0}));
}

TEST_F(SceneRendererTest, EqualOrdersDrawInCreationOrder) {
    sprite({0, 0}, kRed);
    sprite({0, 0}, kBlue);
    EXPECT_EQ(at(100, 100), (Rgb{0, 0, 255}));
}

TEST_F(SceneRendererTest, SortingGroupOrderOutranksTheRenderersOwnOrder) {
    GameObject& front = world.create("Front");
    front.addComponent<SortingGroup>().order = 1;
    GameObject& back = world.create("Back");
    back.addComponent<SortingGroup>().order = 0;
    // The sprites' own orders, -50 and 50, point the opposite way to their groups' orders, so blue
    // can win only if the group is compared first. With both groups off, the same two numbers
    // decide and red comes out on top.
    sprite({0, 0}, kBlue, -50, &front);
    sprite({0, 0}, kRed, 50, &back);
    EXPECT_EQ(at(100, 100), (Rgb{0, 0, 255}));
    front.getComponent<SortingGroup>()->setEnabled(false);  // a switched-off group sorts nothing
    back.getComponent<SortingGroup>()->setEnabled(false);
    EXPECT_EQ(at(100, 100), (Rgb{255, 0, 0}));
}

TEST_F(SceneRendererTest, AGroupDrawsAsOneEntryAmongUngroupedRenderers) {
    GameObject& group = world.create("Group");
    group.addComponent<SortingGroup>().order = 5;
    sprite({0, 0}, kBlue, 0, &group);
    sprite({0, 0}, Color{0, 1, 0, 1}, 4);
    sprite({1, 0}, kRed, 6);
    // This sprite has order 0, yet it counts as 5 through its group, which is why the order-6 red
    // beside it still covers it.
    sprite({1, 0}, kBlue, 0, &group).transform().setPosition(Vec3{1, 0});
    EXPECT_EQ(at(100, 100), (Rgb{0, 0, 255}));  // group 5 over the order-4 green
    EXPECT_EQ(at(120, 100), (Rgb{255, 0, 0}));  // order-6 red over group 5
}

TEST_F(SceneRendererTest, AlphaBlendsOverWhatIsBehind) {
    sprite({0, 0}, Color{1, 1, 1, 0.5f});
    const Rgb c = at(100, 100);
    // Half white over the background gives about 132 in red and 142 in blue; the margin of 2
    // allows for rounding in the blend.
    EXPECT_NEAR(c.r, (255 + 10) / 2, 2);
    EXPECT_NEAR(c.b, (255 + 30) / 2, 2);
}

TEST_F(SceneRendererTest, SpritesTurnAndScaleWithTheirObject) {
    SpriteRenderer& bar = sprite({0, 0}, kRed);
    // The bar now covers columns 60 to 140 and rows 95 to 105, so (135, 100) is inside and (100,
    // 120) is below it. A quarter turn swaps the two ranges, and the same reach of 35 pixels is
    // then found downwards.
    bar.transform().setLocalScale({4, 0.5f, 1});  // 80 x 10 pixels
    EXPECT_EQ(at(135, 100), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(100, 120), kBackground);
    bar.transform().setLocalRotation(90);  // now upright
    EXPECT_EQ(at(135, 100), kBackground);
    EXPECT_EQ(at(100, 135), (Rgb{255, 0, 0}));
}

TEST_F(SceneRendererTest, HiddenThingsAreNotDrawn) {
    sprite({0, 0}, kRed).setEnabled(false);
    GameObject& off = world.create("Off");
    sprite({0, 0}, kRed, 0, &off);
    // The sprite itself stays enabled here; it must vanish because its parent is inactive.
    off.setActive(false);
    EXPECT_EQ(at(100, 100), kBackground);
}

TEST_F(SceneRendererTest, UnknownSpriteIsReportedOnceAndTheRestDraws) {
    sprite({0, 0}, kRed).sprite = "no_such_sprite";
    sprite({2, 0}, kBlue);
    EXPECT_EQ(at(100, 100), kBackground);
    EXPECT_EQ(at(140, 100), (Rgb{0, 0, 255}));
    // A third draw with the bad name still in place: a renderer that reported it on every frame
    // would leave three lines in the log instead of one.
    at(0, 0);
    const auto lines = Log::take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no_such_sprite"), std::string::npos);
}

TEST_F(SceneRendererTest, LineRunsBetweenItsEndsWithItsWidth) {
    auto& line = world.create("Line").addComponent<LineRenderer>();
    line.start = {-2, 1};
    line.end = {2, 1};
    line.width = 0.5f;  // 10 pixels: rows 75..85
    line.color = Color{0, 1, 0, 1};
    // The line lies at world height 1, which is row 80, and runs from column 60 to 140. Column 65
    // shows that it reaches almost to its start, and row 88 is three pixels below its lower edge.
    EXPECT_EQ(at(100, 80), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(65, 80), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(100, 88), kBackground);
    EXPECT_EQ(at(150, 80), kBackground);  // past the end at x = 140
}

TEST_F(SceneRendererTest, TextIsDrawnCentredInItsColourAtItsSize) {
    GameObject& o = world.create("Label");
    o.transform().setPosition(Vec3{0, -2});
    auto& label = o.addComponent<TextLabel>();
    label.text = "HI";
    label.size = 1;  // a 20-pixel line around pixel row 140
    label.color = Color{1, 1, 0, 1};
    SDL_Surface& s = screen.draw(world);
    // The box starts inside out, so the first text pixel sets all four sides, and right stays -1
    // if nothing was drawn.
    int left = s.w, right = -1, top = s.h, bottom = -1;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const Rgb c = pixel(s, x, y);
            if (c == kBackground) continue;
            EXPECT_GT(c.r, c.b);  // yellow, blended into the background at the edges
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << "no text drawn";
    EXPECT_NEAR((left + right) / 2.0, 100, 3);
    EXPECT_NEAR((top + bottom) / 2.0, 140, 3);
    // The height is checked only within limits, since the letters fill an unknown part of the
    // 20-pixel line.
    EXPECT_GT(bottom - top, 8);
    EXPECT_LT(bottom - top, 21);
}

// A label with a width limit is drawn smaller rather than past it, still centred.
TEST_F(SceneRendererTest, TextWiderThanItsLimitShrinksToFit) {
    GameObject& o = world.create("Label");
    auto& label = o.addComponent<TextLabel>();
    label.text = "A RATHER LONG LINE OF TEXT";
    label.size = 1;
    label.color = Color{1, 1, 0, 1};
    label.maxWidth = 4;  // 80 pixels
    SDL_Surface& s = screen.draw(world);
    int left = s.w, right = -1;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (pixel(s, x, y) != kBackground) left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, 0) << "no text drawn";
    // The upper bound allows one pixel beyond the 80 of the limit; the lower one catches text
    // shrunk much further than it needs to be.
    EXPECT_LE(right - left, 81);
    EXPECT_GT(right - left, 60);
    EXPECT_NEAR((left + right) / 2.0, 100, 3);
}

// Frames that repeat come partly from a kept layer: they must match a frame drawn afresh, and
// a change below what moves must show at once.
TEST_F(SceneRendererTest, RepeatedFramesMatchAFreshDrawing) {
    SpriteRenderer& below = sprite({0, 0}, kRed);
    sprite({0.5f, 0.5f}, Color{1, 1, 1, 0.5f}, 1);
    GameObject& o = world.create("Label");
    o.addComponent<TextLabel>().text = "HI";
    SpriteRenderer& moving = sprite({0, 0}, kBlue, 2);
    // Copies the raw bytes of the surface, row padding included, so two pictures are equal only if
    // every byte is.
    const auto picture = [](const SDL_Surface& s) {
        const auto* pixels = static_cast<const Uint8*>(s.pixels);
        return std::string(pixels, pixels + s.pitch * s.h);
    };
    const auto fresh = [&] {
        // A new Offscreen for each call has no earlier frames to reuse, which makes it the
        // reference for the one kept across the loop.
        return picture(Offscreen{AssetPaths{CELLWORK_BUILD_ASSETS}}.draw(world));
    };
    for (int frame = 0; frame < 4; ++frame) {
        // Each frame shifts the blue square by a quarter unit, or 5 pixels, while the rest stays
        // still. On the last frame the bottom sprite changes as well, so a layer kept from frames
        // 0 to 2 would be out of date.
        moving.transform().setPosition(Vec2{frame * 0.25f, 0});
        if (frame == 3) below.color = kBlue;
        EXPECT_TRUE(picture(screen.draw(world)) == fresh()) << "frame " << frame;
    }
}

TEST_F(SceneRendererTest, TheLastEnabledCameraShowsFromItsPositionAndSize) {
    sprite({10, 0}, kRed);
    GameObject& second = world.create("Second");
    second.transform().setPosition(Vec3{10, 0, -10});
    auto& other = second.addComponent<Camera>();
    other.orthographicSize = 2.5f;  // 40 pixels per unit
    other.background = Color::bytes(50, 60, 70);
    // At 40 pixels per unit the square spans columns 80 to 120 around the second camera, so 115 is
    // inside and 125 outside. Seen from the first camera it would be at column 300, off the
    // screen, which is why only background is left once the second is off.
    EXPECT_EQ(at(100 + 15, 100), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(100 + 25, 100), (Rgb{50, 60, 70}));
    other.setEnabled(false);
    EXPECT_EQ(at(100, 100), kBackground);
}

TEST_F(SceneRendererTest, ScreenshotIsWrittenAsPngOfTheScreenSize) {
    sprite({0, 0}, kRed);
    const TempFolder folder;
    const auto file = folder.path() / "shot.png";
    screen.save(world, file);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    EXPECT_THROW(screen.save(world, "/no/such/folder/shot.png"), std::runtime_error);
}

TEST(CanvasTest, FollowsItsCameraKeepingItsDepth) {
    registerRenderComponents();
    World world;
    GameObject& eye = world.create("Camera");
    auto& camera = eye.addComponent<Camera>();
    GameObject& ui = world.create("Canvas");
    ui.transform().setPosition(Vec3{0, 0, 5});
    ui.addComponent<Canvas>().worldCamera = &camera;
    GameObject& button = world.create("Button", &ui);
    button.transform().setLocalPosition({1, -3});
    eye.transform().setPosition(Vec3{18, 7, -10});
    // The camera moved after the canvas was linked to it, and the canvas catches up during this
    // frame. The button keeps its local offset: 18 + 1 and 7 - 3 give (19, 4).
    world.frame();
    EXPECT_EQ(ui.transform().position(), (Vec3{18, 7, 5}));
    EXPECT_EQ(button.transform().position(), (Vec3{19, 4, 5}));
}

// The window draws only a changed picture: every change that shows must count, and a frame
// with none must not. Most frames change nothing at all and are not even composed, so each
// kind of change is made on its own, between two frames.
TEST_F(SceneRendererTest, DrawIfChangedDrawsOnlyAChangedPicture) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    {
        // The inner scope ends the scene's life before the SDL renderer it draws with is destroyed
        // below.
        SceneRenderer scene(renderer, AssetPaths{CELLWORK_BUILD_ASSETS});
        GameObject& group = world.create("Group");
        auto& sorting = group.addComponent<SortingGroup>();
        SpriteRenderer& grouped = sprite({-2, -2}, kBlue, 0, &group);
        SpriteRenderer& s = sprite({1, 1}, kRed);
        SpriteRenderer& other = sprite({1, 1}, kBlue);
        // At 20 pixels per unit it sits about 2000 pixels to the right, so moving it by one unit
        // cannot alter the picture.
        SpriteRenderer& far = sprite({100, 0}, kRed);  // well off the screen
        auto& label = world.create("Label").addComponent<TextLabel>();
        label.text = "1";
        auto& line = world.create("Line").addComponent<LineRenderer>();
        line.end = {2, 2};
        struct Step {
            const char* what;
            std::function<void()> change;
            bool draws;
        };
        // The steps build on each other and must stay in this order: a sprite is recoloured before
        // it is switched off, for example, and the label's text changes while the label is still
        // active.
        const Step steps[] = {
            {"the first frame", [] {}, true},
            {"nothing", [] {}, false},
            {"a game frame that moves nothing", [&] { world.frame(); }, false},
            {"a move",
             [&] {
                 s.transform().setPosition({2, 1});
             },
             true},
            {"a parent's move",
             [&] {
                 group.transform().setPosition({1, 0});
             },
             true},
            {"a move that stays off the screen",
             [&] {
                 far.transform().setPosition({101, 0});
             },
             false},
            {"a colour", [&] { s.color = kBlue; }, true},
            {"a sprite", [&] { s.sprite = "block"; }, true},
            {"a sprite's order", [&] { other.order = -1; }, true},
            {"a sorting group's order", [&] { sorting.order = 5; }, true},
            {"a text", [&] { label.text = "2"; }, true},
            {"a label's size", [&] { label.size = 0.8f; }, true},
            {"a line's end",
             [&] {
                 line.end = {3, 2};
             },
             true},
            {"a line's width", [&] { line.width = 0.2f; }, true},
            {"a line's colour", [&] { line.color = kRed; }, true},
            {"a sprite made",
             [&] {
                 sprite({-1, 2}, kRed);
             },
             true},
            {"a sprite removed", [&] { other.gameObject().removeComponent(other); }, true},
            {"a sprite switched off", [&] { s.setEnabled(false); }, true},
            {"an object deactivated", [&] { label.gameObject().setActive(false); }, true},
            {"the camera's background", [&] { camera->background = kRed; }, true},
            {"the camera's size", [&] { camera->orthographicSize = 4; }, true},
            {"nothing again", [] {}, false},
            {"a grouped sprite's colour", [&] { grouped.color = kRed; }, true},
        };
        for (const Step& step : steps) {
            step.change();
            EXPECT_EQ(scene.drawIfChanged(world, false), step.draws) << step.what;
        }
        // With no change since the last step, only the true argument can cause this draw, as when
        // the window has lost its contents.
        EXPECT_TRUE(scene.drawIfChanged(world, true)) << "the output was lost";
        World another;
        another.create("Camera").addComponent<Camera>();
        EXPECT_TRUE(scene.drawIfChanged(another, false)) << "another world";
    }
    // The software renderer draws into the surface, so it goes first and the surface after it.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace cw::sdl
