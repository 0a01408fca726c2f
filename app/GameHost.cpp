/*
 * Wires the platform's services and the game's components into one world and brings it to a first
 * scene. The constructor registers component types, provides the services and sets the scene
 * source, all before a scene is loaded. The three start methods build on one another: start loads
 * a scene, startGame goes on to the level selection, and startAtLevel goes on from there into a
 * level by running frames.
 */
#include "app/GameHost.h"

#include "Scripts/Game.h"
#include "Scripts/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipEventCheck.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

std::filesystem::path GameOptions::builtInContent() {
    return CELLWORK_CONTENT_DIR;
}

// Commits the frame's store writes at the end of every frame.
class GameHost::StoreCommit : public System {
public:
    // Holds only a reference, so the store has to outlive this system.
    explicit StoreCommit(Store& store) : store_(store) {}
    void step(World&) override { store_.endFrame(); }

private:
    Store& store_;
};

// Missing audio or clipboard is replaced by a silent or in-memory one, so the services provided
// below are never null.
GameHost::GameHost(const GameOptions& options, std::unique_ptr<Audio> audio,
                   std::unique_ptr<Clipboard> clipboard)
    : showFps_(options.showFps),
      content_(std::make_unique<Content>(options.content)),
      store_(openStore(options.store)),
      storeCommit_(std::make_unique<StoreCommit>(*store_)),
      audio_(audio ? std::move(audio) : std::make_unique<SilentAudio>()),
      clipboard_(clipboard ? std::move(clipboard) : std::make_unique<MemoryClipboard>()),
      playerFolder_{options.playerFolder},
      world_(std::make_unique<World>()) {
    registerRenderComponents();
    registerPhysicsComponents();
    registerAnimComponents();
    registerAudioComponents();
    registerGameComponents();

    World& w = *world_;
    w.device().screenWidth = options.screenWidth;
    w.device().screenHeight = options.screenHeight;
    w.random().seed(options.seed);
    w.provide<Content>(*content_);
    w.provide<Store>(*store_);
    w.provide<Audio>(*audio_);
    w.provide<Input>(input_);
    w.provide<Clipboard>(*clipboard_);
    physics_ = std::make_unique<Physics>(w);  // provides itself, runs in the Physics phase
    configurePhysics(*physics_);
    animation_ = std::make_unique<Animation>(w, options.content);  // likewise, Animation phase
    // The check keeps a reference to the files owned by animation_, so it may run only while
    // animation_ lives.
    content_->addCheck(
        [&files = animation_->files()](const Template& t) { checkClipEvents(t, files); });
    w.addSystem(Phase::EndFrame, *storeCommit_);
    w.provide<PlayerFolder>(playerFolder_);
    // The scene source gets plain pointers to the store and the player folder, which this host
    // keeps alive longer than the world.
    w.setSceneSource(makeSceneSource(*content_, store_.get(), &playerFolder_));
}

GameHost::~GameHost() {
    // The scene's last hooks may still write; they are committed before the store closes.
    world_.reset();
    store_->flush();
}

bool GameHost::start(const std::string& scene) {
    world_->loadSceneNow(scene);
    if (showFps_)
        if (GameObject* manager = world_->findWithTag("GameManager"))
            if (auto* flow = manager->getComponent<GameManager>(); flow && flow->FrameRate)
                flow->FrameRate->setActive(true);
    // Success is judged by the scene the world is really in, not by the load call.
    return world_->sceneName() == scene;
}

bool GameHost::startGame() {
    if (!start("Boot")) return false;
    if (!world_->findWithTag("GameManager")) return true;  // a first scene of other content
    // The game manager gets exactly one frame to open the selection; a change that makes it take
    // longer would make this start fail.
    frame();                                               // the game manager loads the selection
    if (world_->sceneName() == GameManager::kSelectionScene) return true;
    Log::write("the game manager did not open the level selection");
    return false;
}

bool GameHost::startAtLevel(int level) {
    constexpr int kMostFrames = 600;  // ten seconds: the fade takes about one
    if (!startGame()) return false;
    GameObject* manager = world_->findWithTag("GameManager");
    if (!manager) {
        Log::write("no game manager to enter level " + std::to_string(level));
        return false;
    }
    manager->sendMessage("EnterLevel", level);
    const std::string scene = GameManager::levelScene(level);
    for (int i = 0; i < kMostFrames; ++i) {
        frame();
        // The scene's name alone is not enough: the fade must be over too, so that the caller gets
        // a level ready for play.
        if (world_->sceneName() == scene && !GameManager::_onFade) return true;
        // After the first frame the fade may not have begun yet, so its absence counts as a
        // failure only from the second frame on.
        if (!GameManager::_onFade && i > 0) break;  // the fade ended elsewhere
    }
    Log::write("cannot enter level " + std::to_string(level));
    return false;
}

}  // namespace cw
