#pragma once
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Scripts/LevelScene.h"
#include "app/GameHost.h"

namespace cw::levelsearch {

// How a machine's run ended.
struct Verdict {
    enum class End {
        Solved,  // the fourth cell was collected
        Error,   // a collision, a shared number, or an action that never ended
        Repeat,  // the board came back at a unit's stop with no cell collected in between
        Idle,    // kIdleActions actions in a row collected nothing
    };
    End end = End::Error;
    int actions = 0;   // unit actions run
    int collects = 0;  // cells collected
    // The fewest steps (across plus up) between a cell and the collector at any unit's stop, 0
    // once a cell is collected: how near an unsolved machine came, a signal to search by.
    int nearest = kFar;
    static constexpr int kFar = 99;
    bool solved() const { return end == End::Solved; }
};

// Board places (x, y) where a cell lay at some unit's stop.
using Footprint = std::set<std::pair<int, int>>;

// What a run leaves behind besides its verdict, for whoever asks.
struct RunRecord {
    Footprint* footprint = nullptr;             // every place a cell lay on at a stop
    std::vector<std::string>* stops = nullptr;  // the board at every stop, as the judge reads it
};

// Runs machines on a level in the game itself, headless: the level builder makes the scene
// with the machine in place of the level's own units, the sequencer runs it continuously, and
// the game's bus tells the judge what happened. One judge per thread: the bus is the thread's.
class Judge {
public:
    // Beyond this many actions without a cell the run is given up (and counted as undecided).
    // The longest wait for a cell in any level's reference solution is far shorter (docs/levels.md
    // lists the actions to the fourth cell); the repeat test ends almost every other run sooner.
    static constexpr int kIdleActions = 120;
    // An action that takes more frames than this never ends (at speed 1 an action takes
    // well under a second, 60 frames).
    static constexpr int kFramesPerAction = 2000;

    explicit Judge(const std::filesystem::path& content = GameOptions::builtInContent());
    ~Judge();
    Judge(const Judge&) = delete;
    Judge& operator=(const Judge&) = delete;

    // Runs the machine at a play speed (1, 3 or 4.5) until it ends.
    Verdict run(const LevelScene::Level& level, const std::vector<LevelScene::Unit>& machine,
                float timeScale = 4.5f, RunRecord record = {});

    LevelScene::Level read(int number) { return LevelScene(host_.content()).read(number); }

private:
    void error() { ++errors_; }
    void collect();
    void unitStop();
    // The board as the next action will find it: which unit acts next, then every unit's
    // place, facing, polarity ('r' red, 'g' green) and switch ('+' on, '-' off), then every
    // cell's place and turn: "1|3,7,0r+;4,8,270g+;|4,7,0".
    std::string state() const;
    // The steps from the cell nearest the collector to it.
    int cellDistance() const;
    void markFootprint();

    GameHost host_;
    int errors_ = 0, stops_ = 0, collects_ = 0, idle_ = 0, nearest_ = Verdict::kFar;
    int collectorX_ = 0, collectorY_ = 0;
    bool repeated_ = false;
    std::size_t units_ = 0;
    std::unordered_set<std::string> seen_;  // states since the last collected cell
    RunRecord record_;
};

// The kind of a unit scene object, read through its component, with its switch and polarity.
struct UnitState {
    bool known = false, red = true, on = true;
};
UnitState unitState(const GameObject& unit);

}  // namespace cw::levelsearch
