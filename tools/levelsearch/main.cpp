// levelsearch [--content DIR] [--units K] [--threads N] [--json] [--minus] [--hints]
//             [--without KIND] [--cache FILE | --no-cache] [--keep-cache] [--check] LEVEL...
//
// For each level (a number, a range such as 3-24, or a level file) prints one JSON line: the
// reference solution's run, every machine of 1 to K units the palette allows, and the asked
// checks. Results come from the cache when the level file, the rules and the question are
// unchanged. --check makes the exit status say whether every level passed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Scripts/LevelScene.h"
#include "app/GameHost.h"
#include "platform/core/ContentError.h"
#include "tools/levelsearch/Cache.h"
#include "tools/levelsearch/CommandLine.h"
#include "tools/levelsearch/Report.h"

namespace {

using namespace cw;
using namespace cw::levelsearch;

struct Arguments {
    std::filesystem::path content = GameOptions::builtInContent();
    std::filesystem::path cache =
        std::filesystem::path(CELLWORK_SOURCE_DIR) / "tools" / "levelsearch" / "results.json";
    bool useCache = true, keepCache = false, check = false;
    Question question;
    std::vector<std::string> levels;
};

const cw::levelsearch::CommandLine kCommandLine{
    "levelsearch",
    "levelsearch [--content DIR] [--units K] [--threads N] [--json] [--minus] "
    "[--hints] [--without KIND] [--cache FILE | --no-cache] [--keep-cache] "
    "[--check] LEVEL..."};

Arguments parse(int argc, char** argv) {
    Arguments a;
    a.question.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&] { return kCommandLine.valueAfter(i, argc, argv); };
        if (arg == "--content")
            a.content = value();
        else if (arg == "--units")
            a.question.units = kCommandLine.count(value(), "--units");
        else if (arg == "--threads")
            a.question.threads = std::max(1, kCommandLine.count(value(), "--threads"));
        else if (arg == "--json")
            continue;  // the only output there is
        else if (arg == "--minus")
            a.question.minus = true;
        else if (arg == "--hints")
            a.question.hints = true;
        else if (arg == "--without")
            a.question.without = value();
        else if (arg == "--cache")
            a.cache = value();
        else if (arg == "--no-cache")
            a.useCache = false;
        else if (arg == "--keep-cache")
            a.keepCache = true;
        else if (arg == "--check")
            a.check = true;
        else if (arg.rfind("--", 0) == 0)
            kCommandLine.fail("unknown option " + arg);
        else
            a.levels.push_back(arg);
    }
    if (a.levels.empty()) kCommandLine.fail("no level given");
    return a;
}

// The level files a LEVEL argument names.
std::vector<std::filesystem::path> files(const Arguments& a, const std::string& level) {
    if (level.ends_with(".json")) return {level};
    const auto dash = level.find('-');
    const int from = kCommandLine.count(level.substr(0, dash), "a level");
    const int to =
        dash == std::string::npos ? from : kCommandLine.count(level.substr(dash + 1), "a level");
    std::vector<std::filesystem::path> out;
    for (int n = from; n <= to; ++n)
        out.push_back(a.content / "Levels" / ("Level_" + std::to_string(n) + ".json"));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments a = parse(argc, argv);
    // What decides how units act: the game's code and the content the units are built from.
    const std::string rules =
        Cache::rulesVersion(CELLWORK_SOURCE_DIR,
                            {"Scripts", "platform", "app", "tools/levelsearch"}, {".cpp", ".h"}) +
        "/" + Cache::rulesVersion(a.content, {"Prefabs", "Animations"});
    Cache cache(a.cache, rules);
    int failed = 0;
    for (const std::string& level : a.levels)
        for (const std::filesystem::path& file : files(a, level)) {
            nlohmann::json report;
            try {
                const std::string key = Cache::key(file, a.question.text());
                if (auto cached = a.useCache ? cache.find(key) : std::nullopt) {
                    report = *cached;
                } else {
                    report = examine(readLevel(file), a.question, a.content);
                    cache.put(key, report);
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                ++failed;
                continue;
            }
            std::printf("%s\n", report.dump().c_str());
            std::fflush(stdout);
            const std::string why = faults(report);
            if (!why.empty()) {
                ++failed;
                std::fprintf(stderr, "%s:\n%s", file.string().c_str(), why.c_str());
            }
        }
    if (a.useCache && !a.keepCache) cache.save();
    return a.check && failed > 0 ? 1 : 0;
}
