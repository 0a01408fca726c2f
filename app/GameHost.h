#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"
#include "platform/store/PlayerFolder.h"

namespace cw {

class Animation;
class Content;
class Physics;
class Store;

struct GameOptions {
    std::filesystem::path content = builtInContent();  // the content root
    std::string store = ":memory:";                    // the store file, created if missing
    int screenWidth = 1080;
    int screenHeight = 2340;
    std::uint32_t seed = 20261223;       // fixed, so that runs repeat
    bool showFps = false;                // the frame-rate label from the start (F switches it)
    std::filesystem::path playerFolder;  // where the player's own levels go; empty: none

    // The content folder of the source tree this program was built from.
    static std::filesystem::path builtInContent();
};

// The game as the headless driver and the window both run it: the world with every service
// registered, and the game's components. The backend feeds input() before each frame.
class GameHost {
public:
    // Audio and the clipboard are the backend's; without them the game plays silently and
    // keeps a clipboard of its own.
    explicit GameHost(const GameOptions& options, std::unique_ptr<Audio> audio = nullptr,
                      std::unique_ptr<Clipboard> clipboard = nullptr);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Builds the first scene now; false (with the reason in the log) if it cannot be loaded.
    bool start(const std::string& scene = "Boot");
    // Starts at "Boot" as a device would: with a game manager there, frames run until it has
    // opened the level selection. False (with the reason in the log) if that fails.
    bool startGame();
    // Starts at "Boot" and enters level n as a tap on its button would, whether or not the
    // player has opened it, running frames until the fade into the level is over; false (with
    // the reason in the log) if the level cannot be entered.
    bool startAtLevel(int level);
    void frame() { world_->frame(); }

    World& world() { return *world_; }
    Input& input() { return input_; }
    Store& store() { return *store_; }
    Content& content() { return *content_; }
    Clipboard& clipboard() { return *clipboard_; }

private:
    class StoreCommit;

    bool showFps_ = false;

    // Declared before the world, so that they outlive it: the world's teardown hooks still
    // reach every service.
    std::unique_ptr<Content> content_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<StoreCommit> storeCommit_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Clipboard> clipboard_;
    Input input_;
    PlayerFolder playerFolder_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Animation> animation_;
    std::unique_ptr<World> world_;
};

}  // namespace cw
