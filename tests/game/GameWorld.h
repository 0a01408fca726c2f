#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "Scripts/LevelScene.h"
#include "app/GameHost.h"
#include "platform/content/Content.h"
#include "platform/core/World.h"

namespace cw::test {

// The headless game as the game host runs it (every service, a store in memory, silent audio,
// the fixed frame time of 1/60 s), loading level scenes from level data.
class GameWorld {
public:
    // Builds the level with these units in place of its own and makes it the scene.
    void load(const LevelScene::Level& level, const std::vector<LevelScene::Unit>& units) {
        world.setSceneSource([this, level, units](const std::string&) {
            return LevelScene(content).build(level, units);
        });
        world.loadSceneNow("Level_" + std::to_string(level.number));
    }

    // A level file of tests/game/fixtures.
    LevelScene::Level fixture(const std::string& name) {
        const std::string file = std::string(CELLWORK_FIXTURES_DIR) + "/" + name + ".json";
        return LevelScene::parse(readFile(file), file);
    }
    LevelScene::Level level(int number) { return LevelScene(content).read(number); }

    static nlohmann::json readFile(const std::string& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in, nullptr, true, true);
    }

    GameHost host{GameOptions{}};
    World& world = host.world();
    Content& content = host.content();
};

}  // namespace cw::test
