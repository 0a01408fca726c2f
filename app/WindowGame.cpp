#include "app/WindowGame.h"

#include <stdexcept>

#include "Scripts/Game.h"
#include "Scripts/GameManager.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/SoundManager.h"
#include "platform/backends/sdl/MixerAudio.h"
#include "platform/backends/sdl/SystemClipboard.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"

namespace cw {

WindowGame::WindowGame(const WindowOptions& options)
    : window_("Cellwork", kWidth, kHeight),
      assets_(sdl::findAssets()),
      renderer_(window_.renderer(), assets_,
                assets_.spriteDensityFor(static_cast<int>(window_.drawableSize().x))),
      host_(options.game, sdl::MixerAudio::open(assets_.sounds()),
            std::make_unique<sdl::SystemClipboard>()),
      levels_(host_.content()),
      recordingPictures_(assets_),
      recording_([this](World& world, int width,
                        int height) { return recordingPictures_.pixels(world, width, height); },
                 options.pictures) {
    if (options.demo) {
        demoScene_ = GameManager::levelScene(options.demoLevel);
        host_.world().setSceneSource(demoSource(options));
    }
    const std::string first = options.demo ? demoScene_ : options.scene;
    bool started = false;
    if (options.demo || !first.empty())
        started = host_.start(first);
    else
        started = options.level ? host_.startAtLevel(options.level) : host_.startGame();
    if (!started)
        throw std::runtime_error(options.level && !options.demo
                                     ? "cannot enter level " + std::to_string(options.level)
                                     : "cannot open the scene " + (first.empty() ? "Boot" : first));
    startSound();
}

void WindowGame::startSound() {
    // "Boot" brings its own; a scene opened alone gets one for the whole run, so the music
    // carries on across scene loads.
    if (host_.world().findFirst<SoundManager>()) return;
    GameObject& sound =
        host_.world().instantiate(*host_.content().loadTemplate("Prefabs/SoundManager"));
    sound.setDontDestroyOnLoad();
    // Like a sprite or the font, a sound it names must be there; a gap would play silence.
    if (auto* manager = sound.getComponent<SoundManager>()) assets_.requireSounds(manager->clips());
}

SceneSource WindowGame::demoSource(const WindowOptions& options) {
    // Read now, so that a broken level file stops the start with its own message.
    LevelScene::Level level = levels_.read(options.demoLevel);
    // Stopping the run reloads the scene; the demonstration comes back with its machine.
    return [this, level,
            usual = makeSceneSource(host_.content(), &host_.store(),
                                    &host_.world().get<PlayerFolder>())](const std::string& name) {
        return name == demoScene_ ? levels_.build(level, level.solved()) : usual(name);
    };
}

void WindowGame::startDemo() {
    if (demoStarted_ || demoScene_.empty()) return;
    demoStarted_ = true;
    // The run starts as the Play button starts one: editing off, Stop live. It is marked as
    // started first, so that the demonstration's machine is not saved over the player's board.
    GameObject* camera = host_.world().findWithTag("MainCamera");
    if (auto* menu = camera ? camera->getComponent<PlayMenu>() : nullptr) {
        menu->_play = true;
        menu->startRun();
    }
}

bool WindowGame::frame() {
    if (!window_.pollEvents()) return false;
    World& world = host_.world();
    const Vec2 size = window_.drawableSize();
    world.device().screenWidth = static_cast<int>(size.x);
    world.device().screenHeight = static_cast<int>(size.y);
    window_.feedInput(host_.input());
    host_.frame();
    window_.keepAwake(world.device().keepAwake);
    // An unchanged picture is left on the screen as it is: an idle game costs next to nothing.
    if (renderer_.drawIfChanged(world, window_.hadEvents())) window_.present();
    recording_.frame(world, world.time().deltaTime);
    // The first frame has started every component of the scene; the run can begin.
    startDemo();
    return !world.device().quitRequested;
}

void WindowGame::pace() {
    Time& time = host_.world().time();
    time.deltaTime = pacer_.waitForNextFrame(time.targetFrameRate);
}

void WindowGame::run() {
    while (frame()) pace();
}

}  // namespace cw
