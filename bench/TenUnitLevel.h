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
    ~RunErrors() { EventManager::onError.unsubscribe<&RunErrors::error>(this); }
    RunErrors(const RunErrors&) = delete;
    RunErrors& operator=(const RunErrors&) = delete;
    void error() { ++count; }
};

// The ten-unit level (a machine that collects a cell every other round, and five turning
// Rotators) built into the host's world, its first frame run and the machine started.
inline void startTenUnitLevel(GameHost& host, float timeScale) {
    World& world = host.world();
    const std::string file = CELLWORK_BENCH_LEVEL;
    std::ifstream in(file);
    const LevelScene::Level level =
        LevelScene::parse(nlohmann::json::parse(in, nullptr, true, true), file);
    world.setSceneSource(
        [&host, level](const std::string&) { return LevelScene(host.content()).build(level); });
    world.loadSceneNow("Level_91");
    world.frame();
    world.findWithTag("MainCamera")->sendMessage("Play");
    world.time().timeScale = timeScale;
}

}  // namespace cw
