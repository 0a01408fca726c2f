// The ten-unit level headless for an hour of game time (or the minutes given): resident memory
// must stay within 1 MB of its figure after the first minute, and the run must never halt.
// Prints the figure each game minute; exits 1 on a failure. Run by scripts/soak.sh.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "RunningLevel.h"
#include "platform/core/Log.h"

namespace {

constexpr int kFrameRate = 60;
constexpr long kGrowthAllowedKb = 1024;

long residentKb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The diagnostic log keeps its last lines for a reader; this run has none, and the buffer's
// fill would hide what the game itself holds.
void runMinute(cw::World& world) {
    for (int i = 0; i < 60 * kFrameRate; ++i) world.frame();  // frames of 1/60 s
    cw::Log::take();
}

}  // namespace

int main(int argc, char** argv) {
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    if (minutes < 2) {
        std::fprintf(stderr, "usage: soak [MINUTES of game time, at least 2; 60 by default]\n");
        return 2;
    }
    cw::RunningLevel level(CELLWORK_BENCH_LEVEL, 1);
    cw::World& world = level.world();

    runMinute(world);
    const long first = residentKb();
    long peak = first;
    std::printf("minute 1: %ld kB resident\n", first);
    for (int minute = 2; minute <= minutes; ++minute) {
        runMinute(world);
        const long now = residentKb();
        peak = std::max(peak, now);
        std::printf("minute %d: %ld kB resident\n", minute, now);
    }
    std::printf("soak: %d minutes of game time, %ld kB after the first, peak %ld kB (+%ld kB)%s\n",
                minutes, first, peak, peak - first, level.halted() ? ", halted" : "");
    if (level.halted()) {
        std::fprintf(stderr, "soak: the run halted\n");
        return 1;
    }
    if (peak - first > kGrowthAllowedKb) {
        std::fprintf(stderr, "soak: resident memory grew by %ld kB, more than %ld kB\n",
                     peak - first, kGrowthAllowedKb);
        return 1;
    }
    return 0;
}
