/*
 * Keeps the lowest cycle count and the lowest unit count of each level in the store and turns
 * figures into display text. The two records are compared and written separately, so a level's
 * pair may come from two different solutions.
 */
#include "Scripts/SolutionFigures.h"

#include <cmath>
#include <cstdio>

#include "platform/store/Store.h"

namespace cw {

namespace {

// Tests for the key first, so that an unsolved level gives nullopt and not a number that could
// pass for a record.
std::optional<int> stored(Store& store, const std::string& key) {
    if (!store.has(key)) return std::nullopt;
    return store.getInt(key);
}

std::string count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

SolutionFigures::Best SolutionFigures::best(Store& store, int level) {
    return {stored(store, cyclesKey(level)), stored(store, unitsKey(level))};
}

SolutionFigures::Best SolutionFigures::record(Store& store, int level,
                                              const SolutionFigures& solution) {
    // Read before the writes below, which would otherwise change the returned pair. A tie writes
    // nothing.
    const Best before = best(store, level);
    if (!before.cycles || solution.cycles < *before.cycles)
        store.setInt(cyclesKey(level), solution.cycles);
    if (!before.units || solution.units < *before.units)
        store.setInt(unitsKey(level), solution.units);
    return before;
}

bool SolutionFigures::beatsReference(Store& store, int level, const SolutionFigures& reference) {
    const Best mine = best(store, level);
    return (mine.cycles && *mine.cycles < reference.cycles) ||
           (mine.units && *mine.units < reference.units);
}

std::string SolutionFigures::text() const {
    char time[32];
    // Rounding first sends a tie upwards: 0.25 becomes 0.3, where the format alone may print 0.2.
    std::snprintf(time, sizeof time, "%.1f s", std::round(seconds * 10) / 10);
    return cyclesAndUnits(cycles, units) + " \u00b7 " + time;
}

std::string SolutionFigures::cyclesAndUnits(int cycles, int units) {
    return count(cycles, "cycle", "cycles") + " \u00b7 " + count(units, "unit", "units");
}

}  // namespace cw
