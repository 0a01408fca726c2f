#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/RunRecorder.h"
#include "app/Script.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace cw {

class Camera;
class GameHost;
class World;

// Draws the world as the window would and writes it to a PNG; throws on failure. The
// headless driver gets it from the SDL backend, loaded only when a script asks for a picture.
using ScreenshotSaver = std::function<void(World&, const std::filesystem::path&)>;

// Plays headless script commands against a running game, at the host's frame time: each
// pointer command is seen by one frame, so none is lost between two lines. Dumps go to `out`,
// failures of a screenshot to `err`.
class ScriptPlayer {
public:
    static constexpr int kFrameRate = 60;
    static constexpr int kDragSteps = 10;  // a drag moves over this many frames

    ScriptPlayer(GameHost& host, std::ostream& out, std::ostream& err,
                 ScreenshotSaver screenshot = {}, PictureDrawer pictures = {});

    // Runs after every frame the script makes: what a test checks the game against.
    void afterEachFrame(std::function<void()> check) { afterFrame_ = std::move(check); }

    // Plays one command; the exit status if the run ends here. Throws ScriptError for a
    // command that cannot be played (an object name that is not there).
    std::optional<int> run(const ScriptCommand& c);

    // The camera now showing the screen: the last enabled one on an active object.
    static const Camera* screenCamera(World& world);

private:
    std::optional<int> frame();
    std::optional<int> frames(std::int64_t n);
    std::optional<int> pointer(bool down, Vec2 at);
    std::optional<int> drag(Vec2 from, Vec2 to);
    std::optional<int> screenshot(const std::filesystem::path& file);
    std::optional<int> send(const std::string& name, const std::string& message);
    std::optional<int> copy();
    std::optional<int> paste(const std::string& code);
    std::optional<int> record(const std::string& file, double seconds);
    static std::int64_t framesIn(double seconds);
    Vec2 screenPoint(const ScriptPoint& p) const;

    GameHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    ScreenshotSaver screenshot_;
    PictureDrawer pictures_;
    std::function<void()> afterFrame_;
    bool down_ = false;
    Vec2 position_;
    std::vector<Key> keys_;  // pressed before the next frame
};

}  // namespace cw
