/*
 * Feeds hand-built SDL events to a PointerTracker and checks the single pointer that comes out in
 * Input. The helpers build events in memory, so the tests need no window. Each test passes a
 * frame's events to handle() in arrival order, then calls feed() once to publish that frame's
 * state; a feed() with no new events is how a quiet frame passes. Expected letters and points
 * describe the pointer after a feed(), not after a single event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/sdl/PointerTracker.h"
#include "platform/input/Input.h"

namespace cw::sdl {
namespace {

// Passing SDL_TOUCH_MOUSEID as which makes the event look like the mouse click SDL makes up from a
// touch; the default 0 acts as an ordinary mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event down(int x, int y) {
    return mouseButton(SDL_MOUSEBUTTONDOWN, x, y);
}
SDL_Event up(int x, int y) {
    return mouseButton(SDL_MOUSEBUTTONUP, x, y);
}
SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Unlike the mouse helpers, x and y are fractions of the window from 0 to 1, as SDL reports
// touches, so .5f is the middle.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    return e;
}

// Pixel scale 2 (a high-DPI window of 100 x 200 points, 200 x 400 pixels).
constexpr Vec2 kScale{2, 2};
constexpr Vec2 kDrawable{200, 400};

// What the game sees in each frame: "P" pressed, "H" held, "R" released, "-" nothing.
std::string frames(const std::vector<std::vector<SDL_Event>>& perFrame, Vec2* last = nullptr) {
    // A new tracker and input for each call keep a button left down in one case from reaching the
    // next.
    PointerTracker tracker;
    Input input;
    std::string seen;
    for (const auto& events : perFrame) {
        for (const SDL_Event& e : events) tracker.handle(e, kScale, kDrawable);
        tracker.feed(input);
        const Pointer& p = input.pointer;
        // The order of these tests matters: a press frame reads P and a release frame R even if
        // held is set too, so a frame gives exactly one letter. For a tap inside one frame the
        // release must wait for the next feed(), giving "PR-" rather than a lost press.
        seen += p.pressed ? 'P' : p.released ? 'R' : p.held ? 'H' : '-';
    }
    if (last) *last = input.pointer.position;
    return seen;
}

struct Case {
    const char* name;
    std::vector<std::vector<SDL_Event>> events;
    const char* expected;
};

TEST(PointerTrackerTest, FramesSeeEveryPressAndReleaseOnce) {
    const std::vector<Case> cases = {
        {"press, hold, release", {{down(1, 1)}, {}, {up(1, 1)}, {}}, "PHR-"},
        {"tap inside one frame", {{down(1, 1), up(1, 1)}, {}, {}}, "PR-"},
        {"right button ignored",
         {{mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)}, {}},
         "--"},
        {"release after leaving the window",
         {{down(1, 1)}, {window(SDL_WINDOWEVENT_LEAVE)}, {}},
         "PR-"},
        {"release after losing focus",
         {{down(1, 1)}, {}, {window(SDL_WINDOWEVENT_FOCUS_LOST)}},
         "PHR"},
        {"late button-up after leaving changes nothing",
         {{down(1, 1)}, {window(SDL_WINDOWEVENT_LEAVE)}, {up(500, 500)}, {}},
         "PR--"},
        {"finger press and lift",
         {{finger(SDL_FINGERDOWN, 7, .5f, .5f)}, {}, {finger(SDL_FINGERUP, 7, .5f, .5f)}},
         "PHR"},
        {"second finger ignored",
         {{finger(SDL_FINGERDOWN, 1, .1f, .1f)},
          {finger(SDL_FINGERDOWN, 2, .9f, .9f)},
          {finger(SDL_FINGERUP, 2, .9f, .9f)},
          {finger(SDL_FINGERUP, 1, .1f, .1f)}},
         "PHHR"},
        {"mouse made up from a touch counts once",
         {{finger(SDL_FINGERDOWN, 1, .1f, .1f),
           mouseButton(SDL_MOUSEBUTTONDOWN, 10, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
          {finger(SDL_FINGERUP, 1, .1f, .1f),
           mouseButton(SDL_MOUSEBUTTONUP, 10, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
          {}},
         "PR-"},
    };
    for (const Case& c : cases) EXPECT_EQ(frames(c.events), c.expected) << c.name;
}

TEST(PointerTrackerTest, PositionsAreDrawablePixels) {
    Vec2 at;
    // The last mouse point (30, 40) times the scale 2 gives (60, 80). The finger's (.25, .5) of
    // 200 x 400 gives (50, 200).
    frames({{down(10, 20)}, {motion(30, 40)}}, &at);
    EXPECT_EQ(at, (Vec2{60, 80}));  // window points times the pixel scale
    frames({{finger(SDL_FINGERDOWN, 3, .25f, .5f)}}, &at);
    EXPECT_EQ(at, (Vec2{50, 200}));  // fractions of the drawable size
    frames({{finger(SDL_FINGERDOWN, 3, .25f, .5f), finger(SDL_FINGERMOTION, 4, .9f, .9f)}}, &at);
    EXPECT_EQ(at, (Vec2{50, 200}));  // another finger does not move the pointer
}

// A quick drag: the press and the first move come in the same frame. The game must see the
// press where it went down, or the drag starts beside what was pressed.
TEST(PointerTrackerTest, APressFrameSeesThePressPointAndTheMoveTheFrameAfter) {
    for (const bool byFinger : {false, true}) {
        SCOPED_TRACE(byFinger ? "finger" : "mouse");
        PointerTracker tracker;
        Input input;
        // Both variants cover the same pixels: .05 of 200 x 400 and (5, 10) times 2 are both (10,
        // 20), and both moves end at (100, 200).
        const std::vector<SDL_Event> quick =
            byFinger ? std::vector{finger(SDL_FINGERDOWN, 1, .05f, .05f),
                                   finger(SDL_FINGERMOTION, 1, .5f, .5f)}
                     : std::vector{down(5, 10), motion(50, 100)};
        for (const SDL_Event& e : quick) tracker.handle(e, kScale, kDrawable);
        tracker.feed(input);
        EXPECT_TRUE(input.pointer.pressed);
        EXPECT_EQ(input.pointer.position, (Vec2{10, 20}));
        // No events arrive between the two feeds, so the move must have been kept back by the
        // tracker for this one.
        tracker.feed(input);
        EXPECT_TRUE(input.pointer.held);
        EXPECT_EQ(input.pointer.position, (Vec2{100, 200}));
    }
}

// A finger carries things above it, the mouse under it; a drag that leaves the window ends
// outside the screen, where the game tells it from a drop.
TEST(PointerTrackerTest, TellsFingerFromMouseAndALeftWindowFromAnEdge) {
    PointerTracker tracker;
    Input input;
    const auto feed = [&](std::vector<SDL_Event> events) {
        for (const SDL_Event& e : events) tracker.handle(e, kScale, kDrawable);
        tracker.feed(input);
    };
    feed({finger(SDL_FINGERDOWN, 1, .5f, .5f)});
    EXPECT_TRUE(input.pointer.touch);
    feed({finger(SDL_FINGERUP, 1, .5f, .5f), motion(5, 5)});
    EXPECT_FALSE(input.pointer.touch) << "the mouse moved since";
    feed({down(5, 5), motion(99, 5)});
    // Leaving with the button down must end the drag as a release at a negative x, although the
    // last move was near the right edge, at 99 of 100 points.
    feed({window(SDL_WINDOWEVENT_LEAVE)});
    EXPECT_TRUE(input.pointer.released);
    EXPECT_LT(input.pointer.position.x, 0);
    feed({motion(5, 5), window(SDL_WINDOWEVENT_LEAVE)});
    EXPECT_EQ(input.pointer.position, (Vec2{10, 10})) << "no drag: the pointer stays put";
}

}  // namespace
}  // namespace cw::sdl
