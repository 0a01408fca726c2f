// levelgen [--content DIR] --kinds KIND=N,... [--need KIND,...] [--units MIN-MAX]
//          [--cells MIN-MAX] [--obstacles N] [--distance N] [--decoys N] [--count N] [--attempts N]
//          [--seed S] [--threads N] [--number N] [--steps N] [--restarts N] [--from FILE]
//          [--out DIR]
//
//        levelgen --trace FILE
//
// Makes candidate levels on the game's own judge and prints one JSON line of figures per kept
// candidate, easiest first; with --out each is written there as a level file. --trace prints a
// level's reference run, stop by stop.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "Scripts/UnitKind.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/Trace.h"
#include "tools/levelsearch/CommandLine.h"
#include "tools/levelsearch/Report.h"

namespace {

using namespace cw;
using namespace cw::levelgen;

// Holds the tool name and usage text that accompany each command line error. The helpers below all
// report through it, and since fail() exits the process with status 2, they need no error value of
// their own.
const cw::levelsearch::CommandLine kCommandLine{
    "levelgen",
    "levelgen [--content DIR] --kinds KIND=N,... [--need KIND,...] [--units "
    "MIN-MAX] [--cells MIN-MAX] [--obstacles N] [--distance N] [--decoys N] "
    "[--count N] [--attempts N] [--seed S] [--threads N] [--number N] [--steps N] "
    "[--restarts N] [--from FILE] [--out DIR]"};

// Drops empty items, so "Pusher,,Rotator," gives just two names.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, by);)
        if (!item.empty()) out.push_back(item);
    return out;
}

// Returns the name unchanged when it is a known kind; otherwise the process ends here, so callers
// can use the result unchecked.
std::string kindNamed(const std::string& name) {
    if (!unitKindNamed(name)) kCommandLine.fail("unknown unit kind \"" + name + "\"");
    return name;
}

// Reads "Pusher=2,Rotator=1" into a map from kind to count. A kind given twice keeps its last
// count. Empty text gives an empty map, which parse() then refuses.
Kinds kinds(const std::string& text) {
    Kinds out;
    for (const std::string& item : split(text, ',')) {
        const auto eq = item.find('=');
        if (eq == std::string::npos)
            kCommandLine.fail("expected KIND=N in --kinds, found \"" + item + "\"");
        // Everything after the first '=' must be one whole number, so "Pusher=2=3" is refused by
        // count().
        out[kindNamed(item.substr(0, eq))] = kCommandLine.count(item.substr(eq + 1), "--kinds");
    }
    return out;
}

// Reads "3-5" as {3, 5} and a single "4" as {4, 4}. Both ends must be whole numbers of at least 0,
// so "-3" fails on the empty text before its dash, and "5-3" is refused as empty.
std::pair<int, int> range(const std::string& text, const char* what) {
    const auto dash = text.find('-');
    const int from = kCommandLine.count(text.substr(0, dash), what);
    const int to =
        dash == std::string::npos ? from : kCommandLine.count(text.substr(dash + 1), what);
    if (to < from) kCommandLine.fail(std::string("an empty range for ") + what);
    return {from, to};
}

// Goes through the arguments once, left to right. An option given again replaces its earlier
// value, except --need, whose kinds add up. For --threads and --restarts a 0 is raised to 1. The
// rules that involve more than one option wait until the loop is done.
Generator::Options parse(int argc, char** argv) {
    Generator::Options o;
    o.content = GameOptions::builtInContent();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference, because valueAfter() moves it on to the value; the loop's own
        // ++i then steps past that value instead of reading it as an option.
        auto value = [&] { return kCommandLine.valueAfter(i, argc, argv); };
        if (arg == "--content")
            o.content = value();
        else if (arg == "--kinds")
            o.kinds = kinds(value());
        else if (arg == "--need")
            for (const std::string& k : split(value(), ',')) o.need.push_back(kindNamed(k));
        else if (arg == "--units")
            std::tie(o.minUnits, o.maxUnits) = range(value(), "--units");
        else if (arg == "--cells")
            std::tie(o.board.minCells, o.board.maxCells) = range(value(), "--cells");
        else if (arg == "--obstacles")
            o.board.maxObstacles = kCommandLine.count(value(), "--obstacles");
        else if (arg == "--distance")
            o.board.minDistance = kCommandLine.count(value(), "--distance");
        else if (arg == "--decoys")
            o.decoys = kCommandLine.count(value(), "--decoys");
        else if (arg == "--count")
            o.count = kCommandLine.count(value(), "--count");
        else if (arg == "--attempts")
            o.attempts = kCommandLine.count(value(), "--attempts");
        else if (arg == "--seed")
            o.seed = static_cast<std::uint64_t>(kCommandLine.count(value(), "--seed"));
        else if (arg == "--threads")
            o.threads = std::max(1, kCommandLine.count(value(), "--threads"));
        else if (arg == "--number")
            o.number = kCommandLine.count(value(), "--number");
        else if (arg == "--steps")
            o.steps = kCommandLine.count(value(), "--steps");
        else if (arg == "--restarts")
            o.restarts = std::max(1, kCommandLine.count(value(), "--restarts"));
        else if (arg == "--from")
            o.from = levelsearch::readLevel(value());
        else if (arg == "--out")
            o.out = value();
        else
            kCommandLine.fail("unknown option " + arg);
    }
    // Checked after the loop so that the options may come in any order, for example --need before
    // --kinds.
    if (o.kinds.empty()) kCommandLine.fail("no --kinds given");
    if (o.minUnits < 1) kCommandLine.fail("a machine has at least 1 unit");
    // Looking up a missing kind with [] gives 0, so a kind left out of --kinds and one listed as
    // "KIND=0" are refused alike.
    for (const std::string& k : o.need)
        if (o.kinds[k] <= 0) kCommandLine.fail("--need " + k + " is not in --kinds");
    return o;
}

}  // namespace

// Exit status is 0 on success and 1 when an exception reaches the handler below. Command line
// errors leave through std::exit with status 2 and never get to that handler.
int main(int argc, char** argv) {
    try {
        // Taken only when --trace and its file are the sole arguments; in any other combination
        // parse() sees --trace and rejects it as unknown.
        if (argc == 3 && std::string(argv[1]) == "--trace") {
            levelsearch::Judge judge;
            std::printf("%s", Trace::of(judge, levelsearch::readLevel(argv[2])).c_str());
            return 0;
        }
        const Generator::Options options = parse(argc, argv);
        // The whole generation finishes before the first line is printed, so an exception thrown
        // by run() leaves no figures on stdout.
        for (const Candidate& c : Generator(options).run())
            std::printf("%s\n", c.figures().dump().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
