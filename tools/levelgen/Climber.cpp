/*
 * Searches for a solving machine by scoring judged runs and making random single changes. The
 * outer loop picks a starting machine, then repeatedly asks for a changed copy, scores it and
 * keeps it if it is no worse. The helpers that add or replace a unit respect the limit on each
 * kind, and new places come from free board cells. All draws come from the caller's random engine,
 * so the order of the draws is part of what makes a result repeatable.
 */
#include "tools/levelgen/Climber.h"

#include <algorithm>

#include "Scripts/UnitKind.h"

namespace cw::levelgen {

namespace {

bool hasPolarity(const std::string& kind) {
    const UnitKind* k = unitKindNamed(kind);
    return k && k->hasPolarity();
}

int countOf(const Machine& machine, const std::string& kind) {
    return static_cast<int>(std::count_if(
        machine.begin(), machine.end(), [&](const LevelScene::Unit& u) { return u.kind == kind; }));
}

}  // namespace

// The numbers follow the position in the vector, so this must run again after units are inserted,
// dropped or swapped.
void numberInOrder(Machine& machine) {
    for (std::size_t i = 0; i < machine.size(); ++i) machine[i].number = static_cast<int>(i) + 1;
}

// The level, judge and engine are held by reference and must outlive the climber. The board is
// copied here, so a later change to the level's board does not reach the choice of free places.
Climber::Climber(levelsearch::Judge& judge, const LevelScene::Level& level, Settings settings,
                 std::mt19937_64& random)
    : judge_(judge),
      level_(level),
      settings_(std::move(settings)),
      random_(random),
      board_(level.board) {}

int Climber::pick(int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random_);
}

int Climber::score(const Machine& machine) {
    ++runs_;
    const levelsearch::Verdict v = judge_.run(level_, machine);
    if (v.solved()) return kSolved;
    // Collected cells weigh 1000 and each step of nearness 10, so one more cell outweighs up to 99
    // steps. Two cells with a nearest distance 5 below kFar score 2050.
    return v.collects * 1000 + (levelsearch::Verdict::kFar - v.nearest) * 10;
}

std::optional<Place> Climber::freePlace(const Machine& machine) {
    std::vector<Place> free;
    for (Place p : board_.places("."))
        if (std::none_of(machine.begin(), machine.end(),
                         [&](const LevelScene::Unit& u) { return u.x == p.x && u.y == p.y; }))
            free.push_back(p);
    // The empty case must leave before the draw, because pick needs a range whose end is not below
    // its start.
    if (free.empty()) return std::nullopt;
    return free[static_cast<std::size_t>(pick(0, static_cast<int>(free.size()) - 1))];
}

std::optional<std::string> Climber::kindWithRoom(const Machine& machine,
                                                 const std::string& besides) {
    std::vector<std::string> room;
    for (const auto& [kind, most] : settings_.kinds)
        if (kind != besides && countOf(machine, kind) < most) room.push_back(kind);
    if (room.empty()) return std::nullopt;
    return room[static_cast<std::size_t>(pick(0, static_cast<int>(room.size()) - 1))];
}

LevelScene::Unit Climber::unitOf(const std::string& kind, Place at) {
    LevelScene::Unit u;
    u.kind = kind;
    u.x = at.x;
    u.y = at.y;
    u.facing = 90 * pick(0, 3);
    // The second draw happens only for a kind with polarity, so the kind affects how far the
    // engine advances.
    u.green = hasPolarity(kind) && pick(0, 1) == 1;
    if (kind == "Swapper") {
        // Shuffling the places and taking the first two gives two different entries, or fewer when
        // the board has fewer. Each point gets its own random flag and facing, while the unit
        // itself keeps facing 0.
        std::vector<Place> all = board_.places(".#GC");
        std::shuffle(all.begin(), all.end(), random_);
        u.facing = 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(2, all.size()); ++i)
            u.points.push_back({all[i].x, all[i].y, pick(0, 1) == 1, 90 * pick(0, 3)});
    }
    return u;
}

bool Climber::addUnit(Machine& machine) {
    const std::optional<std::string> kind = kindWithRoom(machine, "");
    const std::optional<Place> at = freePlace(machine);
    if (!kind || !at) return false;
    // The upper bound is the size itself, so the unit may also go at the end. Numbers are left to
    // the caller.
    machine.insert(machine.begin() + pick(0, static_cast<int>(machine.size())), unitOf(*kind, *at));
    return true;
}

bool Climber::changeKind(Machine& machine, std::size_t i) {
    const std::optional<std::string> kind = kindWithRoom(machine, machine[i].kind);
    if (!kind) return false;
    // The whole unit is drawn anew at its old place, so its facing, polarity and points change
    // with the kind.
    machine[i] = unitOf(*kind, {machine[i].x, machine[i].y});
    return true;
}

Machine Climber::randomMachine(int units) {
    Machine machine;
    // Stops early when no kind has room or no cell is free, so the machine can be smaller than
    // asked.
    while (static_cast<int>(machine.size()) < units && addUnit(machine)) {
    }
    numberInOrder(machine);
    return machine;
}

Machine Climber::changed(const Machine& machine) {
    Machine out = machine;
    if (out.empty()) {
        addUnit(out);
        numberInOrder(out);
        return out;
    }
    const auto i = static_cast<std::size_t>(pick(0, static_cast<int>(out.size()) - 1));
    LevelScene::Unit& u = out[i];
    // A case that cannot apply leaves the copy as it was, which costs one run but does no harm to
    // the climb.
    switch (pick(0, 6)) {
        case 0:
            if (const auto at = freePlace(out)) u.x = at->x, u.y = at->y;
            break;
        case 1:
            // One to three quarter turns, so the facing does change: 270 plus 180 gives 450, which
            // wraps to 90.
            u.facing = (u.facing + 90 * pick(1, 3)) % 360;
            break;
        case 2:
            if (hasPolarity(u.kind)) u.green = !u.green;
            if (u.kind == "Swapper") u = unitOf("Swapper", {u.x, u.y});
            break;
        case 3:
            // Swapping positions changes the order of the units, and the renumbering below turns
            // that into new numbers. The other index may be the same one.
            std::swap(u, out[static_cast<std::size_t>(pick(0, static_cast<int>(out.size()) - 1))]);
            break;
        case 4:
            changeKind(out, i);
            break;
        case 5:
            if (static_cast<int>(out.size()) < settings_.maxUnits) addUnit(out);
            break;
        default:
            if (static_cast<int>(out.size()) > settings_.minUnits) out.erase(out.begin() + i);
            break;
    }
    numberInOrder(out);
    return out;
}

std::optional<Machine> Climber::climb(const Machine& start) {
    // A given start is used again for each restart, but the engine has moved on, so the changes
    // tried differ. A start that already solves is returned after a single run.
    for (int r = 0; r < settings_.restarts; ++r) {
        Machine best =
            !start.empty() ? start : randomMachine(pick(settings_.minUnits, settings_.maxUnits));
        int bestScore = score(best);
        for (int s = 0; s < settings_.steps && bestScore < kSolved; ++s) {
            Machine next = changed(best);
            const int nextScore = score(next);
            // Equal scores are accepted too, so the climb can drift across machines that score
            // alike instead of staying at the first one.
            if (nextScore >= bestScore) best = std::move(next), bestScore = nextScore;
        }
        if (bestScore >= kSolved) return best;
    }
    return std::nullopt;
}

}  // namespace cw::levelgen
