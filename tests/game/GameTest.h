#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scripts/EventManager.h"
#include "Scripts/Logic.h"
#include "platform/core/Log.h"
#include "tests/game/GameWorld.h"

namespace cw::test {

// A unit for a test level, as a level file's "units" entry would give it.
inline LevelScene::Unit unit(const char* kind, int x, int y, int facing = 0, int number = 1,
                             bool green = false) {
    LevelScene::Unit u;
    u.kind = kind;
    u.x = x;
    u.y = y;
    u.facing = facing;
    u.number = number;
    u.green = green;
    return u;
}

// Everything the bus carried, and the board as it stood at each end of an action (taken
// before the sequencer moves on, since this log subscribes before any scene loads).
class BusLog {
public:
    explicit BusLog(std::function<std::string()> board) : board_(std::move(board)) {
        EventManager::onError.subscribe<&BusLog::error>(this);
        EventManager::onUnitStop.subscribe<&BusLog::unitStop>(this);
        EventManager::onCollect.subscribe<&BusLog::collect>(this);
        EventManager::onDeselect.subscribe<&BusLog::deselect>(this);
        EventManager::onPlaySound.subscribe<&BusLog::sound>(this);
    }
    ~BusLog() {
        EventManager::onError.unsubscribe<&BusLog::error>(this);
        EventManager::onUnitStop.unsubscribe<&BusLog::unitStop>(this);
        EventManager::onCollect.unsubscribe<&BusLog::collect>(this);
        EventManager::onDeselect.unsubscribe<&BusLog::deselect>(this);
        EventManager::onPlaySound.unsubscribe<&BusLog::sound>(this);
    }
    BusLog(const BusLog&) = delete;
    BusLog& operator=(const BusLog&) = delete;

    void clear() {
        errors = unitStops = collects = deselects = 0;
        sounds.clear();
        boards.clear();
    }

    int errors = 0, unitStops = 0, collects = 0, deselects = 0;
    std::vector<std::string> sounds;
    std::vector<std::string> boards;  // at each end of an action

private:
    void error() { ++errors; }
    void unitStop() {
        ++unitStops;
        boards.push_back(board_());
    }
    void collect() { ++collects; }
    void deselect() { ++deselects; }
    void sound(const std::string& name) { sounds.push_back(name); }
    std::function<std::string()> board_;
};

// A level test: load a level with units, run frames, look at the board.
class GameTest : public ::testing::Test {
protected:
    GameTest() { Log::take(); }

    using Unit = LevelScene::Unit;

    // Makes the fixture level, with these units, the scene; the bus log starts afresh.
    void load(const std::string& fixture, const std::vector<Unit>& units) {
        game.load(game.fixture(fixture), units);
        bus.clear();
    }
    GameObject& camera() { return *game.world.findWithTag("MainCamera"); }
    Logic& logic() { return *camera().getComponent<Logic>(); }
    void send(const char* message) { camera().sendMessage(message); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.world.frame();
    }
    // Runs frames until the condition holds, at most `limit`; says whether it did.
    bool runUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) game.world.frame();
        return done();
    }
    // Lets the next units act one at a time, step by step, each to the end of its action.
    bool stepActions(int count) {
        for (int i = 0; i < count; ++i) {
            const int target = bus.unitStops + 1;
            send("StepPlay");
            if (logic().Step == 0) send("StepPlay");
            if (!runUntil([&] { return bus.unitStops >= target || bus.errors > 0; })) return false;
        }
        return bus.errors == 0;
    }
    bool runActions(int count, int limit = 4000) {
        const int target = bus.unitStops + count;
        return runUntil([&] { return bus.unitStops >= target || bus.errors > 0; }, limit);
    }

    // The active object of that name standing at a board position (rounded), or null.
    GameObject* at(const std::string& name, int x, int y) const;
    std::vector<GameObject*> named(const std::string& name) const;
    int count(const std::string& name) const { return static_cast<int>(named(name).size()); }
    bool shown(GameObject& unit, const char* child) const;
    // Every scene object's name, rounded position, rotation and scale, in a stable order; the
    // children are the objects' own parts.
    std::string board() const;
    std::vector<std::string> log() { return Log::take(); }

    GameWorld game;
    BusLog bus{[this] { return board(); }};
};

}  // namespace cw::test
