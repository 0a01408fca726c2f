/*
 * Plays machines on levels in one reused game host and reports how each run ended. run() loads the
 * scene, resets the counters, sends Play and steps frames; during those frames the event handlers
 * update the counters and flags, which run() reads after each frame. At every unit stop the board
 * is written as a string, and meeting the same string twice since the last collected cell means
 * the machine is looping. The same strings go to the caller when a list of stops is asked for.
 */
#include "tools/levelsearch/Judge.h"

#include <algorithm>
#include <cmath>

#include "Scripts/BoardRecord.h"
#include "Scripts/EventManager.h"
#include "Scripts/Logic.h"
#include "Scripts/Mover.h"
#include "Scripts/Pusher.h"
#include "Scripts/RP.h"
#include "Scripts/Rotator.h"
#include "Scripts/Spinner.h"
#include "Scripts/Swapper.h"
#include "Scripts/Switcher.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"

namespace cw::levelsearch {

namespace {

// Tries the kinds in the order given and keeps the first component found. A unit with none of them
// keeps the default state, with known unset.
template <class... Kinds>
UnitState stateOf(const GameObject& unit) {
    UnitState s;
    auto read = [&](const auto* c) {
        if (!c || s.known) return;
        s = {true, c->isRed, c->isSwitchOn};
    };
    (read(unit.getComponent<Kinds>()), ...);
    return s;
}

// Writes whole numbers, so that small float differences don't make a repeated state look new.
void appendPlace(std::string& out, const GameObject& object) {
    const Vec3 p = object.transform().position();
    out += std::to_string(BoardRecord::wholeNumber(p.x)) + ',' +
           std::to_string(BoardRecord::wholeNumber(p.y)) + ',' +
           std::to_string(BoardRecord::wholeAngle(object.transform().rotation()));
}

}  // namespace

UnitState unitState(const GameObject& unit) {
    return stateOf<Pusher, Rotator, Mover, Spinner, RP, Switcher, Swapper>(unit);
}

// The options are filled in by a lambda because the host needs them at construction. The bus then
// holds this object's address until the destructor unsubscribes it.
Judge::Judge(const std::filesystem::path& content)
    : host_([&] {
          GameOptions options;
          options.content = content;
          return options;
      }()) {
    EventManager::onError.subscribe<&Judge::error>(this);
    EventManager::onUnitStop.subscribe<&Judge::unitStop>(this);
    EventManager::onCollect.subscribe<&Judge::collect>(this);
}

Judge::~Judge() {
    EventManager::onError.unsubscribe<&Judge::error>(this);
    EventManager::onUnitStop.unsubscribe<&Judge::unitStop>(this);
    EventManager::onCollect.unsubscribe<&Judge::collect>(this);
}

// A collected cell is progress, so the search for repeats starts afresh. Without the clear, a
// machine that makes the same moves for each cell would be stopped as looping on its second one.
// The nearest distance is now 0 and stays there for the rest of the run.
void Judge::collect() {
    ++collects_;
    idle_ = 0;
    nearest_ = 0;
    seen_.clear();
}

// Subscribed before any scene loads, so it hears the stop before the sequencer moves on.
void Judge::unitStop() {
    ++stops_;
    ++idle_;
    std::string now = state();
    // The copy for the caller must be taken before the string is moved into seen_ below.
    if (record_.stops) record_.stops->push_back(now);
    if (!seen_.insert(std::move(now)).second) repeated_ = true;
    nearest_ = std::min(nearest_, cellDistance());
    if (record_.footprint) markFootprint();
}

// Adds where cells lie at this stop, not the squares they cross between stops. Cells about to be
// destroyed are left out.
void Judge::markFootprint() {
    for (GameObject* cell : host_.world().findAllWithTag("BinaryCell")) {
        if (cell->destroyPending()) continue;
        const Vec3 p = cell->transform().position();
        record_.footprint->insert({BoardRecord::wholeNumber(p.x), BoardRecord::wholeNumber(p.y)});
    }
}

// Counts steps across and up: a cell at (3,7) with the collector at (5,7) is 2 away. With no live
// cell the result is kFar.
int Judge::cellDistance() const {
    int best = Verdict::kFar;
    for (GameObject* cell : const_cast<GameHost&>(host_).world().findAllWithTag("BinaryCell")) {
        if (cell->destroyPending()) continue;
        const Vec3 p = cell->transform().position();
        best = std::min(best, std::abs(BoardRecord::wholeNumber(p.x) - collectorX_) +
                                  std::abs(BoardRecord::wholeNumber(p.y) - collectorY_));
    }
    return best;
}

std::string Judge::state() const {
    // Begins with the index of the unit due next: with 2 units, 3 stops give 1. The same board
    // with another unit due is a different state. The max avoids dividing by zero for an empty
    // machine.
    std::string out = std::to_string(stops_ % std::max<std::size_t>(units_, 1)) + '|';
    World& world = const_cast<GameHost&>(host_).world();
    if (GameObject* camera = world.findWithTag("MainCamera"))
        if (Logic* logic = camera->getComponent<Logic>())
            for (const Ref<GameObject>& unit : logic->UnitsArray) {
                if (!unit) continue;
                const UnitState s = unitState(*unit);
                appendPlace(out, *unit);
                out += s.red ? 'r' : 'g';
                out += s.on ? '+' : '-';
                out += ';';
            }
    std::vector<std::string> cells;
    for (GameObject* cell : world.findAllWithTag("BinaryCell")) {
        if (cell->destroyPending()) continue;
        std::string place;
        appendPlace(place, *cell);
        cells.push_back(std::move(place));
    }
    // Cells are interchangeable, so sorting makes equal layouts compare equal whatever order the
    // world lists them in.
    std::sort(cells.begin(), cells.end());
    for (const std::string& c : cells) out += '|' + c;
    return out;
}

// Level and machine are captured by reference in the scene source, so both must stay alive during
// the call. Each run installs its own source before loading, which lets one judge serve many runs.
Verdict Judge::run(const LevelScene::Level& level, const std::vector<LevelScene::Unit>& machine,
                   float timeScale, RunRecord record) {
    World& world = host_.world();
    Content& content = host_.content();
    world.setSceneSource([&content, &level, &machine](const std::string&) {
        return LevelScene(content).build(level, machine);
    });
    world.loadSceneNow("Level_" + std::to_string(level.number));
    // Reset after loading, so that events raised while the scene is built don't count towards the
    // run.
    errors_ = stops_ = collects_ = idle_ = 0;
    nearest_ = Verdict::kFar;
    if (GameObject* collector = world.findByName("Collector")) {
        const Vec3 p = collector->transform().position();
        collectorX_ = BoardRecord::wholeNumber(p.x);
        collectorY_ = BoardRecord::wholeNumber(p.y);
    }
    repeated_ = false;
    units_ = machine.size();
    seen_.clear();
    record_ = record;
    Log::take();

    Verdict v;
    if (GameObject* camera = world.findWithTag("MainCamera")) camera->sendMessage("Play");
    world.time().timeScale = timeScale;
    int framesInAction = 0, lastStops = 0;
    while (true) {
        world.frame();
        // The order of these tests decides a frame in which several things happen: an error beats
        // a fourth cell, and a fourth cell beats a repeat. An error or a stalled action leaves
        // v.end at its default.
        if (errors_ > 0) break;
        if (collects_ >= 4) {
            v.end = Verdict::End::Solved;
            break;
        }
        if (repeated_) {
            v.end = Verdict::End::Repeat;
            break;
        }
        if (idle_ >= kIdleActions) {
            v.end = Verdict::End::Idle;
            break;
        }
        // Counts frames since the last stop and returns to 0 whenever the stop count changes, so
        // the limit applies to a single action and not to the whole run.
        framesInAction = stops_ == lastStops ? framesInAction + 1 : 0;
        lastStops = stops_;
        if (framesInAction > kFramesPerAction) break;
    }
    v.actions = stops_;
    v.collects = collects_;
    v.nearest = nearest_;
    // Lets go of the caller's pointers, which may not outlive this call.
    record_ = {};
    // The log keeps what each run wrote; nobody reads it here.
    Log::take();
    return v;
}

}  // namespace cw::levelsearch
