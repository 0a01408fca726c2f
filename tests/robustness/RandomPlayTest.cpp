// Random play on every level: a seeded finger presses, moves, releases, taps and drags all
// over the screen and far past its edges, and on what a player aims at (palette icons, units,
// unit-menu buttons, the play bar, board cells), in any order. After every frame the scene must
// still be whole; at the end the board must stand on the grid and read back from the store
// unchanged.
//
// The finger writes what it does as a headless script, so a failure comes with its replay: the
// file the failure names, whose first lines give the command that plays it again. A frame that
// never returns is a hang; the test's time limit turns it into a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Scripts/AnyUnitKind.h"
#include "Scripts/BoardRecord.h"
#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/MenuIcons.h"
#include "Scripts/Modules.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/UnitKind.h"
#include "Scripts/UnitMenu.h"
#include "app/GameHost.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {
namespace {

constexpr int kFramesPerCase = 3000;

// Each seed plays on a screen of its own: tall, wide, small.
struct Setting {
    std::uint32_t seed;
    int width, height;
};
constexpr Setting kSettings[] = {{1, 1080, 2340}, {2, 2340, 1080}, {3, 720, 1280}};

struct Case {
    std::string scene;
    int level = 0;
    Setting setting;
};

// Every content/Levels/Level_N.json, by number, with each setting.
std::vector<Case> cases() {
    std::vector<int> levels;
    for (const auto& file :
         std::filesystem::directory_iterator(GameOptions::builtInContent() / "Levels")) {
        int n = 0;
        if (std::sscanf(file.path().stem().string().c_str(), "Level_%d", &n) == 1)
            levels.push_back(n);
    }
    std::sort(levels.begin(), levels.end());
    std::vector<Case> all;
    for (int level : levels)
        for (const Setting& setting : kSettings)
            all.push_back({"Level_" + std::to_string(level), level, setting});
    return all;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.scene << ", seed " << c.setting.seed << ", " << c.setting.width << "x"
         << c.setting.height;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.scene + "_seed" + std::to_string(info.param.setting.seed);
}

GameObject* mainCamera(World& world) {
    return world.findWithTag("MainCamera");
}

template <class T>
T* onCamera(World& world) {
    GameObject* camera = mainCamera(world);
    return camera ? camera->getComponent<T>() : nullptr;
}

// The camera the headless driver converts points with.
const Camera* screenCamera(World& world) {
    return ScriptPlayer::screenCamera(world);
}

bool isPlacedUnit(const GameObject& o) {
    return o.tag() == "Unit" && o.name() != "Generator" && o.name() != "Collector";
}

// The unit a controller carries now, if any.
template <class Controller>
const GameObject* carriedBy(World& world) {
    auto* c = onCamera<Controller>(world);
    return c && c->gesture.carrying ? c->gesture.CurrentUnit.get() : nullptr;
}

// A swap-point marker that no unit menu carries is left over from a drag.
bool strayMarker(const GameObject& o, World& world) {
    if (o.transform().parent() || (o.name() != "PointOne" && o.name() != "PointTwo")) return false;
    for (const auto* menu : world.findAll<UnitMenu>())
        if (menu->gesture.CurrentUnit.get() == &o) return false;
    return true;
}

// What is wrong with the scene as a whole, after any frame; empty when nothing.
std::string sceneProblems(World& world) {
    int cameras = 0, bars = 0, strays = 0;
    for (const auto& o : world.objects()) {
        cameras += o->tag() == "MainCamera";
        bars += o->getComponent<UnitMenu>() != nullptr || o->getComponent<MenuIcons>() != nullptr;
        strays += strayMarker(*o, world);
    }
    std::string problems;
    if (cameras != 1) problems += std::to_string(cameras) + " objects tagged MainCamera; ";
    if (bars > 1) problems += std::to_string(bars) + " unit menus and play bars at once; ";
    if (strays > 0) problems += std::to_string(strays) + " swap-point markers left behind; ";
    return problems;
}

bool whole(float v) {
    return std::isfinite(v) && v == std::round(v);
}

// What is wrong with the board while it is edited: every unit not carried stands on a whole
// position, flat, turned by quarter turns, alone.
std::string boardProblems(World& world) {
    const GameObject* carried[] = {carriedBy<Drag>(world), carriedBy<Drop>(world)};
    std::set<std::pair<float, float>> taken;
    std::string problems;
    for (GameObject* unit : world.findAllWithTag("Unit")) {
        if (!isPlacedUnit(*unit) || std::ranges::find(carried, unit) != std::end(carried)) continue;
        const Vec3 p = unit->transform().position();
        const float turn = unit->transform().rotation();
        const std::string where = unit->name() + " at " + std::to_string(p.x) + "," +
                                  std::to_string(p.y) + "," + std::to_string(p.z) + " turned " +
                                  std::to_string(turn);
        if (!whole(p.x) || !whole(p.y) || p.z != 0) problems += where + ": off the grid; ";
        if (!whole(turn / 90)) problems += where + ": not a quarter turn; ";
        if (!taken.insert({p.x, p.y}).second) problems += where + ": shares its position; ";
    }
    return problems;
}

// No kind has more units on the board than the palette allows.
std::string paletteProblems(World& world) {
    auto* palette = world.findFirst<Modules>();
    if (!palette) return "no palette; ";
    const auto onBoard = world.findAllWithTag("Unit");
    std::string problems;
    for (const UnitKind& kind : kUnitKinds) {
        const auto placed = std::ranges::count_if(
            onBoard, [&](const GameObject* u) { return u->name() == kind.name; });
        if (placed > *palette->allowance(kind.name))
            problems += std::to_string(placed) + " " + std::string(kind.name) + " placed; ";
    }
    return problems;
}

bool editing(World& world) {
    auto* menu = onCamera<PlayMenu>(world);
    return menu && !menu->_play;
}

// A placed unit as the saved board keeps it.
struct UnitState {
    std::string kind;
    float x, y, rotation;
    int number;
    bool red;
    bool operator==(const UnitState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const UnitState& u) {
    return out << u.kind << " at " << u.x << "," << u.y << " turned " << u.rotation << " number "
               << u.number << (u.red ? " red" : " green");
}

std::vector<UnitState> units(World& world) {
    std::vector<UnitState> all;
    for (GameObject* o : world.findAllWithTag("Unit"))
        if (isPlacedUnit(*o)) {
            const Vec3 p = o->transform().position();
            all.push_back(
                {o->name(), p.x, p.y, o->transform().rotation(), unitCounter(*o), unitIsRed(*o)});
        }
    std::ranges::sort(all, [](const UnitState& a, const UnitState& b) {
        return std::tie(a.x, a.y) < std::tie(b.x, b.y);
    });
    return all;
}

std::vector<std::string> savedRecords(Store& store, int level) {
    std::vector<std::string> records;
    for (int x = BoardRecord::kMinX; x <= BoardRecord::kMaxX; ++x)
        for (int y = BoardRecord::kMinY; y <= BoardRecord::kMaxY; ++y)
            records.push_back(store.getString(BoardRecord::key(level, x, y), "(none)"));
    return records;
}

// The store holds only what the game writes: board records that read back, and two hint
// points for each level solved.
std::string storeProblems(Store& store) {
    std::string problems;
    int solved = 0;
    for (const auto& [key, text] : store.dump()) {
        solved += key.starts_with("LevelDone");
        int level = 0, x = 0, y = 0;
        const bool boardKey = std::sscanf(key.c_str(), "%d %dx%d", &level, &x, &y) == 3 &&
                              key == BoardRecord::key(level, x, y);
        const BoardRecord::Value record = BoardRecord::read(boardKey ? text : "");
        if (auto* broken = std::get_if<BoardRecord::Broken>(&record))
            problems += "record \"" + key + "\" does not read: " + broken->why + "; ";
    }
    if (store.getInt("HintPoints", 0) != 2 * solved)
        problems += std::to_string(store.getInt("HintPoints", 0)) + " hint points for " +
                    std::to_string(solved) + " levels solved; ";
    return problems;
}

// Chooses the finger's next action and writes it as script lines.
class RandomFinger {
public:
    RandomFinger(World& world, std::uint32_t seed) : world_(world), random_(seed) {}

    std::vector<std::string> nextLines() {
        const int roll = between(0, 99);
        if (roll < 22) return {"tap " + target()};
        if (roll < 30) return {"drag " + target(Aim::Icon) + " " + target(Aim::Cell)};
        if (roll < 40) return {"drag " + target() + " " + (chance(50) ? target() : anywhere())};
        if (roll < 45) return nudge();
        if (roll < 48) return burst();
        if (roll < 55) return {"press " + point()};
        if (roll < 62) return {"move " + point()};
        if (roll < 69) return {"release " + point()};
        if (roll < 79) return {"tap " + anywhere()};
        if (roll < 85) return {"drag " + anywhere() + " " + anywhere()};
        return {"frames " + std::to_string(between(1, 40))};
    }

private:
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool chance(int percent) { return between(0, 99) < percent; }
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(random_);
    }

    enum class Aim { None, Button, Icon, Unit, Cell };

    std::string point() { return chance(50) ? target() : anywhere(); }

    // A press that wobbles about the drag threshold before it lets go.
    std::vector<std::string> nudge() {
        const Vec2 at = aimed(randomAim());
        auto near = [&] {
            return worldPoint(at + Vec2{uniform(-0.15f, 0.15f), uniform(-0.15f, 0.15f)});
        };
        std::vector<std::string> lines{"press " + worldPoint(at)};
        for (int i = between(1, 4); i > 0; --i) lines.push_back("move " + near());
        lines.push_back("release " + near());
        return lines;
    }
    // The same thing tapped again and again, a frame apart.
    std::vector<std::string> burst() {
        // By position: the first tap may take the named object away (a Delete button).
        const std::string line = "tap " + worldPoint(aimed(randomAim()));
        return std::vector<std::string>(static_cast<std::size_t>(between(2, 6)), line);
    }

    // Something a player aims at: a button, a palette icon, a unit or a board cell, by name
    // when the name is unique, else by its position. Kinds first, so that the many board
    // cells do not crowd out the few buttons.
    std::string target() { return target(randomAim()); }
    std::string target(Aim kind) {
        GameObject* aim = pick(kind);
        if (!aim) return anywhere();
        if (uniqueName(aim->name())) return "@\"" + aim->name() + "\"";
        return worldPoint(aim->transform().position().xy());
    }
    Vec2 aimed(Aim kind) {
        GameObject* aim = pick(kind);
        return aim ? aim->transform().position().xy() : Vec2{uniform(0, 8), uniform(-1, 13)};
    }
    Aim randomAim() {
        // An open unit menu draws the finger to its buttons, as it would a player's.
        const int roll = between(0, 99) - (world_.findFirst<UnitMenu>() ? 30 : 0);
        return roll < 35 ? Aim::Button : roll < 60 ? Aim::Icon : roll < 85 ? Aim::Unit : Aim::Cell;
    }
    GameObject* pick(Aim kind) {
        std::vector<GameObject*> aims;
        for (const auto& o : world_.objects())
            if (o->activeInHierarchy() && aimOf(*o) == kind) aims.push_back(o.get());
        if (aims.empty()) return nullptr;
        const int last = static_cast<int>(aims.size()) - 1;
        return aims[static_cast<std::size_t>(between(0, last))];
    }
    static Aim aimOf(const GameObject& o) {
        if (o.layer() == 13) return Aim::Button;
        if (o.tag() == "Icon") return Aim::Icon;
        if (isPlacedUnit(o)) return Aim::Unit;
        return o.tag() == "GridCell" ? Aim::Cell : Aim::None;
    }
    bool uniqueName(const std::string& name) const {
        int n = 0;
        for (const auto& o : world_.objects()) n += o->activeInHierarchy() && o->name() == name;
        return n == 1;
    }

    // A pixel on the screen, just past its edges, or very far off, as a world point.
    std::string anywhere() {
        const Device& d = world_.device();
        const float w = static_cast<float>(d.screenWidth), h = static_cast<float>(d.screenHeight);
        const int roll = between(0, 99);
        Vec2 pixel;
        if (roll < 60)
            pixel = {uniform(0, w), uniform(0, h)};
        else if (roll < 85)
            pixel = {uniform(-0.3f * w, 1.3f * w), uniform(-0.3f * h, 1.3f * h)};
        else if (roll < 95)
            pixel = {uniform(-1e9f, 1e9f), uniform(-1e9f, 1e9f)};
        else
            pixel = {static_cast<float>(between(-1, 1)) * w,
                     static_cast<float>(between(-1, 1)) * h};
        const Camera* camera = screenCamera(world_);
        return worldPoint(camera ? camera->screenToWorld(pixel, d) : pixel);
    }
    static std::string worldPoint(Vec2 p) {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f %.3f", static_cast<double>(p.x),
                      static_cast<double>(p.y));
        return text;
    }

    World& world_;
    std::mt19937 random_;
};

// The game with a finger that plays script commands as the headless driver does, checking
// the scene after every frame.
class RandomPlay : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        Log::take();
        player.afterEachFrame([this] { check(); });
        host.world().time().deltaTime = 1.f / ScriptPlayer::kFrameRate;
        ASSERT_TRUE(host.start(GetParam().scene));
        const Setting& s = GetParam().setting;
        replay << "# Random play, seed " << s.seed << ". Replay it with\n"
               << "#   cellwork --headless --screen " << s.width << "x" << s.height << " --scene "
               << GetParam().scene << " --script " << replayPath << "\n";
    }

    static GameOptions options(const Setting& s) {
        GameOptions o;
        o.screenWidth = s.width;
        o.screenHeight = s.height;
        return o;
    }

    World& world() { return host.world(); }

    // Plays one script line as the headless driver does; false once a frame left a problem.
    bool play(const std::string& line) {
        replay << line << std::endl;
        if (const auto command = parseScriptLine(line)) player.run(*command);
        return problem.empty();
    }

    // After every frame: the scene whole, and while editing the board and the palette too.
    void check() {
        ++frames;
        if (!problem.empty()) return;
        problem = sceneProblems(world());
        if (problem.empty() && editing(world()))
            problem = boardProblems(world()) + paletteProblems(world());
        if (!problem.empty()) problem = "frame " + std::to_string(frames) + ": " + problem;
    }

    void frame() {
        ScriptCommand one;
        one.kind = ScriptCommand::Kind::Frames;
        one.frames = 1;
        player.run(one);
    }

    // The level scene afresh, its board rebuilt from the store as a game manager would.
    void reloadAndLoad() {
        world().loadScene(GetParam().scene);
        frame();
        if (GameObject* camera = mainCamera(world())) camera->sendMessage("LoadLevel");
        for (int i = 0; i < 2; ++i) frame();
    }

    // What the failure message carries: the replay and the game's last words.
    std::string context() {
        std::string text = "replay: " + replayPath + "\nlog:";
        const auto log = Log::take();
        for (std::size_t i = log.size() > 20 ? log.size() - 20 : 0; i < log.size(); ++i)
            text += "\n  " + log[i];
        return text;
    }

    GameHost host{options(GetParam().setting)};
    std::ostringstream dumps, failures;
    ScriptPlayer player{host, dumps, failures};
    const std::string replayPath = ::testing::TempDir() + "random_play_" + GetParam().scene +
                                   "_seed" + std::to_string(GetParam().setting.seed) + ".txt";
    std::ofstream replay{replayPath};
    int frames = 0;
    std::string problem;
};

TEST_P(RandomPlay, LeavesTheGameWholeAndTheBoardSaved) {
    RandomFinger finger(world(), GetParam().level * 7919u + GetParam().setting.seed);
    while (frames < kFramesPerCase)
        for (const std::string& line : finger.nextLines())
            ASSERT_TRUE(play(line)) << problem << "\n" << context();
    ASSERT_TRUE(play("release 0 0") && play("frames 2")) << problem << "\n" << context();

    // A run keeps the board it saved when it started; Stop would bring that back.
    if (!editing(world())) reloadAndLoad();
    ASSERT_EQ(problem, "") << context();
    ASSERT_TRUE(editing(world())) << "the reloaded level is not being edited\n" << context();

    const auto before = units(world());
    mainCamera(world())->sendMessage("SaveLevel");
    const auto saved = savedRecords(host.store(), GetParam().level);
    const bool lesson = world().findWithTag("Tutorial") != nullptr;
    reloadAndLoad();
    ASSERT_EQ(problem, "") << context();
    if (lesson) {
        // A tutorial level erases its saved board whenever it is left: it always starts again
        // from the board it is built with.
        EXPECT_EQ(savedRecords(host.store(), GetParam().level),
                  std::vector<std::string>(saved.size(), "(none)"));
        return;
    }
    EXPECT_EQ(units(world()), before) << context();
    mainCamera(world())->sendMessage("SaveLevel");
    EXPECT_EQ(savedRecords(host.store(), GetParam().level), saved) << context();
    EXPECT_EQ(storeProblems(host.store()), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RandomPlay, ::testing::ValuesIn(cases()), caseName);

}  // namespace
}  // namespace cw
