/*
 * Plays a level's solution frame by frame and reduces the final positions to a short hash. solve()
 * builds the scene, presses Play and steps the host while a Tally counts bus events; once enough
 * cells are collected, of() hashes the world exactly as that frame left it. written() then puts
 * such a hash into a level file by editing its text, so that formatting and comments survive.
 */
#include "tools/levelpins/LevelPin.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <regex>

#include "Scripts/EventManager.h"
#include "app/GameHost.h"
#include "app/ScriptPlayer.h"
#include "platform/core/World.h"

namespace cw::LevelPin {

namespace {

// At 60 frames a second this is about 333 seconds of game time, the bound on a solution that
// neither finishes nor fails.
constexpr int kFrameLimit = 20000;
constexpr int kCellsToSolve = 4;

// Counts what the run puts on the bus.
class Tally {
public:
    // The bus holds this object's address until the destructor removes it, which is why a Tally
    // can't be copied.
    Tally() {
        EventManager::onCollect.subscribe<&Tally::collect>(this);
        EventManager::onError.subscribe<&Tally::error>(this);
    }
    ~Tally() {
        EventManager::onCollect.unsubscribe<&Tally::collect>(this);
        EventManager::onError.unsubscribe<&Tally::error>(this);
    }
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    int collects = 0, errors = 0;

private:
    void collect() { ++collects; }
    void error() { ++errors; }
};

// One line per object, rounded to a thousandth so that the last bits of a float do not count.
std::string line(const GameObject& o) {
    const Vec3 p = o.transform().position();
    char text[160];
    // Adding 0.0 turns an exact negative zero into plain zero; otherwise it would print as
    // "-0.000" and change the hash.
    std::snprintf(text, sizeof text, "%s %s %.3f %.3f %.3f", o.tag().c_str(), o.name().c_str(),
                  static_cast<double>(p.x) + 0.0, static_cast<double>(p.y) + 0.0,
                  static_cast<double>(o.transform().rotation()) + 0.0);
    return text;
}

// FNV-1a: xor first, then multiply, with overflow wrapping at 64 bits. The bytes are read as
// unsigned so that those above 127 are not sign-extended. Any change here changes the pins already
// stored in level files.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

Run solve(const LevelScene::Level& level, const std::filesystem::path& content) {
    GameOptions options;
    options.content = content;
    GameHost host(options);
    host.world().time().deltaTime = 1.f / ScriptPlayer::kFrameRate;
    // Ignores the scene name and builds this level whatever is asked for.
    host.world().setSceneSource([&](const std::string&) {
        return LevelScene(host.content()).build(level, level.solved());
    });
    // Made before the scene loads so that no event is missed, and after the host so that it
    // unsubscribes before the host is destroyed.
    const Tally tally;
    host.world().loadSceneNow("Level_" + std::to_string(level.number));
    GameObject* camera = host.world().findWithTag("MainCamera");
    if (!camera) return {false, "", "the level has no main camera"};
    camera->sendMessage("Play");
    for (int i = 0; i < kFrameLimit && tally.collects < kCellsToSolve && tally.errors == 0; ++i)
        host.frame();
    // Tested before the cell count, so an error in the same frame as the last cell still fails the
    // run.
    if (tally.errors > 0) return {false, "", "the solution halts with an error"};
    if (tally.collects < kCellsToSolve)
        return {false, "",
                std::to_string(tally.collects) + " cells in " + std::to_string(kFrameLimit) +
                    " frames"};
    return {true, of(host.world()), ""};
}

std::string of(World& world) {
    std::vector<std::string> lines;
    for (const auto& o : world.objects())
        if (o->activeInHierarchy() && (o->tag() == "Unit" || o->tag() == "BinaryCell"))
            lines.push_back(line(*o));
    // Sorting makes the hash independent of the order in which the world holds its objects.
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(all)));
    return hex;
}

// The pin goes into a regex replacement string, where '$' has a special meaning; hex digits are
// unaffected. Text with neither a "pin" nor a matching "number" line comes back unchanged.
std::string written(const std::string& fileText, const std::string& pin) {
    static const std::regex kPin(R"re("pin"\s*:\s*"[^"]*")re");
    if (std::regex_search(fileText, kPin))
        return std::regex_replace(fileText, kPin, "\"pin\": \"" + pin + "\"",
                                  std::regex_constants::format_first_only);
    // $1 is the indent of the "number" line, used again so that the new "pin" line aligns with it.
    static const std::regex kNumber(R"re(([ \t]*)("number"\s*:\s*\d+\s*,)[ \t]*\n)re");
    return std::regex_replace(fileText, kNumber, "$1$2\n$1\"pin\": \"" + pin + "\",\n",
                              std::regex_constants::format_first_only);
}

std::vector<int> levelsIn(const std::filesystem::path& folder) {
    std::vector<int> numbers;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (auto n = LevelScene::levelNumber(entry.path().stem().string())) numbers.push_back(*n);
    // Directory iteration has no set order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace cw::LevelPin
