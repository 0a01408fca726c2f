#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Scripts/EventManager.h"
#include "Scripts/LevelScene.h"
#include "app/GameHost.h"
#include "platform/core/World.h"

namespace cw {

// Counts what must not happen in a run that goes on for ever.
struct RunErrors {
    int count = 0;
    RunErrors() { EventManager::onError.subscribe<&RunErrors::error>(this); }
    RunErrors(const RunErrors&) = delete;
    RunErrors& operator=(const RunErrors&) = delete;
    ~RunErrors() { EventManager::onError.unsubscribe<&RunErrors::error>(this); }
    void error() { ++count; }
};

// A level file's scene, running: one frame shown, Play pressed, past the first rounds.
class RunningLevel {
public:
    RunningLevel(const std::string& file, float timeScale) {
        std::ifstream in(file);
        const LevelScene::Level level =
            LevelScene::parse(nlohmann::json::parse(in, nullptr, true, true), file);
        world().setSceneSource(
            [this, level](const std::string&) { return LevelScene(host_.content()).build(level); });
        world().loadSceneNow("Level_" + std::to_string(level.number));
        world().frame();
        world().findWithTag("MainCamera")->sendMessage("Play");
        world().time().timeScale = timeScale;
        for (int i = 0; i < 600; ++i) world().frame();
    }
    World& world() { return host_.world(); }
    bool halted() const { return errors_.count > 0; }

private:
    GameHost host_{GameOptions{}};
    RunErrors errors_;
};

}  // namespace cw
