// The selection screen from "Boot": the tab looks around their thresholds, the level buttons'
// opening rules, the remembered part, and stored values the game never wrote.
#include <gtest/gtest.h>

#include <memory>

#include "Scripts/LevelSelection.h"
#include "Shell.h"
#include "platform/content/Content.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace cw {
namespace {

// One scale for tabs and buttons alike, so both can be compared with the same expected values.
enum class Look { Locked, Open, Solved };

// The game on a store, from "Boot", with the selection shown and its buttons set.
std::unique_ptr<Player> startGame(const StoreFile& store) {
    auto game = std::make_unique<Player>("Boot", store.path(), shellContent());
    game->frames(1);
    return game;
}

// Asks for activity in the hierarchy, so an object under a hidden parent counts as inactive. An
// unknown name throws instead of returning false; otherwise a misspelt name would pass as hidden.
bool active(Player& game, const std::string& name) {
    for (const auto& o : game.world().objects())
        if (o->name() == name) return o->activeInHierarchy();
    throw std::runtime_error("no object " + name);
}

// Solved is asked first and wins if both pictures are active. Locked has no object of its own
// here: it is what remains when neither is shown.
Look tab(Player& game, int part) {
    const std::string k = std::to_string(part);
    if (active(game, "Part" + k + "_solved")) return Look::Solved;
    if (active(game, "Part" + k + "_open")) return Look::Open;
    return Look::Locked;
}

// A button's look, its part shown first as a tap on its tab would.
Look button(Player& game, int level) {
    // 24 levels to a part: level 24 gives 23 / 24 + 1 = 1, level 25 gives 2 and level 96 gives 4.
    // The tap changes the selected part, so checks on the shown or stored part must come before
    // any call to this function.
    game.tap(("Part_" + std::to_string((level - 1) / 24 + 1)).c_str());
    game.frames(1);
    GameObject& b = game.get("LevelButton_" + std::to_string(level));
    auto shown = [&](const char* child) {
        return b.transform().find(child)->gameObject().activeSelf();
    };
    // Checked on every call: a button takes taps exactly when its counter is shown.
    EXPECT_EQ(b.getComponent<Collider>()->enabled(), shown("LevelCounter")) << level;
    return shown("LevelSolved") ? Look::Solved : shown("LevelOpen") ? Look::Open : Look::Locked;
}

// Appends b to a copy of a. Nothing is sorted and duplicates stay.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Selection, AFreshGameShowsPartOneWithThreeLevelsOpen) {
    StoreFile store;
    auto game = startGame(store);
    EXPECT_EQ(game->world().sceneName(), "LevelPartsManager");
    // The store was empty, so the start itself has written part 1.
    EXPECT_EQ(game->store().getInt("LastSelectedPart"), 1);
    EXPECT_TRUE(active(*game, "LevelsPart_1"));
    EXPECT_FALSE(active(*game, "LevelsPart_2"));
    EXPECT_EQ(tab(*game, 1), Look::Open);
    for (int part : {2, 3, 4}) EXPECT_EQ(tab(*game, part), Look::Locked) << part;
    for (int level : {1, 2, 3}) EXPECT_EQ(button(*game, level), Look::Open) << level;
    // The first level that needs a solved one, the last of part 1 and the first of each later
    // part.
    for (int level : {4, 24, 25, 49, 73}) EXPECT_EQ(button(*game, level), Look::Locked) << level;
}

TEST(Selection, TabLooksFollowTheSolvedLevels) {
    struct Case {
        const char* what;
        std::vector<int> solved;
        std::vector<Look> tabs;
    };
    // 19 and 20 stand on either side of the threshold for part 2. Level 32 alone opens parts 3 and
    // 4 but not 2, and "part 2 whole" contains it, so they open there too. The 24 solved levels of
    // part 4 leave part 2 locked, so they do not count towards the 20.
    const Case cases[] = {
        {"19 of part 1", range(1, 19), {Look::Open, Look::Locked, Look::Locked, Look::Locked}},
        {"20 of part 1", range(1, 20), {Look::Open, Look::Open, Look::Locked, Look::Locked}},
        {"level 32 alone", {32}, {Look::Open, Look::Locked, Look::Open, Look::Open}},
        {"part 1 whole and 32",
         join(range(1, 24), {32}),
         {Look::Solved, Look::Open, Look::Open, Look::Open}},
        {"part 2 whole, 3 of part 1",
         join(range(25, 48), {1, 2, 3}),
         {Look::Open, Look::Solved, Look::Open, Look::Open}},
        {"part 4 whole", range(73, 96), {Look::Open, Look::Locked, Look::Locked, Look::Solved}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreFile store;
        store.solve(c.solved);
        auto game = startGame(store);
        // The expected looks start at index 0 and the parts at 1.
        for (int part = 1; part <= 4; ++part) EXPECT_EQ(tab(*game, part), c.tabs[part - 1]) << part;
    }
}

TEST(Selection, ButtonsOpenAsLevelsAreSolved) {
    StoreFile store;
    // Levels 73 to 96 open nothing; levels 2 and 10 solved open levels 4 and 5.
    store.solve(join(range(73, 96), {2, 10}));
    auto game = startGame(store);
    EXPECT_EQ(button(*game, 2), Look::Solved);
    EXPECT_EQ(button(*game, 4), Look::Open);
    EXPECT_EQ(button(*game, 5), Look::Open);
    // Only levels 2 and 10 count, which is not enough for level 6. If the 24 levels of part 4 were
    // counted too, it would be open.
    EXPECT_EQ(button(*game, 6), Look::Locked);
    EXPECT_EQ(button(*game, 10), Look::Solved);  // solved stays solved, whatever its rule says
}

TEST(Selection, ALevelWithoutItsFileStaysLockedWhateverIsSolved) {
    StoreFile store;
    // Enough solved levels for the rule of level 25, so a missing file is the only reason left for
    // it to be locked.
    store.solve(join(range(1, 24), {32}));
    auto game = startGame(store);
    EXPECT_EQ(tab(*game, 2), Look::Open);
    // Level 25 opens with 20 solved levels, but it has no level file yet.
    if (!std::filesystem::exists(GameOptions::builtInContent() / "Levels/Level_25.json")) {
        // The tab is open while the button is locked: the two are decided separately. These checks
        // apply only while the file is absent.
        EXPECT_EQ(button(*game, 25), Look::Locked);
        game->tap("LevelButton_25");
        game->seconds(1.5);
        EXPECT_EQ(game->world().sceneName(), "LevelPartsManager");
    }
}

TEST(Selection, ButtonsShowTheLevelsTitleOrThatItIsComing) {
    StoreFile store;
    auto game = startGame(store);
    auto title = [&](int level) {
        // Called for its side effect of showing the level's part; the look it returns is not used.
        button(*game, level);
        return game->child("LevelButton_" + std::to_string(level), "LevelTitle")
            .getComponent<TextLabel>()
            ->text;
    };
    EXPECT_EQ(title(4), "Shuttle");
    // A level that has a file but no title shows an empty text, not the text for a level still to
    // come.
    EXPECT_EQ(title(3), "");
    if (!std::filesystem::exists(shellContent() / "Levels/Level_90.json")) {
        EXPECT_EQ(title(90), "coming soon");
    }
    // The level label shows it too.
    Player level(4, store.path(), shellContent());
    EXPECT_EQ(level.child("LevelLabel", "LevelTitle").getComponent<TextLabel>()->text, "Shuttle");
}

TEST(Selection, TheOpeningTableGivesEachButtonItsValues) {
    Content content(GameOptions::builtInContent());
    const auto table = LevelSelection::parse(content.readJson(LevelSelection::kTable), "table");
    struct Case {
        int level, levelsToOpen, mustBeSolved;
    };
    // A 0 means that this kind of rule does not apply, and levels 1 to 3 have neither. Parts 1 and
    // 2 open by number of solved levels. In parts 3 and 4 the samples from the start wait on level
    // 32, the later ones on the level three before: 52 on 49, 72 on 69, 96 on 93.
    const Case cases[] = {{1, 0, 0},   {3, 0, 0},   {4, 1, 0},   {24, 21, 0}, {25, 20, 0},
                          {27, 20, 0}, {32, 25, 0}, {48, 41, 0}, {49, 0, 32}, {51, 0, 32},
                          {52, 0, 49}, {72, 0, 69}, {73, 0, 32}, {96, 0, 93}};
    for (const Case& c : cases) {
        const auto o = LevelSelection::opening(table, c.level);
        EXPECT_EQ(o.LevelsToOpen, c.levelsToOpen) << c.level;
        EXPECT_EQ(o.MustBeSolvedLevel, c.mustBeSolved) << c.level;
    }
}

// Every level can be reached by solving levels that open before it: no rule waits on more
// solved levels than there are open ones to solve.
TEST(Selection, NoLevelWaitsOnMoreThanCanBeSolved) {
    Content content(GameOptions::builtInContent());
    const auto table = LevelSelection::parse(content.readJson(LevelSelection::kTable), "table");
    // Index 0 is unused, so a level number can serve as the index.
    std::vector<bool> solved(97, false);
    int counted = 0;
    // Plays the rules through: each pass solves whatever is open, and passes repeat until one adds
    // nothing. It must end, as every pass but the last solves at least one of the 96 levels.
    for (bool progress = true; progress;) {
        progress = false;
        for (int n = 1; n <= 96; ++n) {
            if (solved[static_cast<std::size_t>(n)]) continue;
            const auto o = LevelSelection::opening(table, n);
            // A required level, if there is one, decides alone; the count matters only when that
            // value is 0.
            const bool open = o.MustBeSolvedLevel
                                  ? solved[static_cast<std::size_t>(o.MustBeSolvedLevel)]
                                  : counted >= o.LevelsToOpen;
            if (!open) continue;
            solved[static_cast<std::size_t>(n)] = progress = true;
            // Adds 1 for levels 1 to 72 and 0 for part 4, whose levels open nothing by number.
            counted += n <= 72;
        }
    }
    // Checks each level separately, so a failure names every one that cannot be reached.
    for (int n = 1; n <= 96; ++n) EXPECT_TRUE(solved[static_cast<std::size_t>(n)]) << n;
}

TEST(Selection, ATabTapShowsItsPartAndTheNextStartRemembersIt) {
    StoreFile store;
    {
        // This game ends with the block, so the second start can know the chosen part only from
        // the store.
        auto game = startGame(store);
        game->takeSounds();
        game->tap("Part_3");  // locked, but it still shows its part
        EXPECT_TRUE(active(*game, "LevelsPart_3"));
        EXPECT_FALSE(active(*game, "LevelsPart_1"));
        // The selection mark must have moved onto the tapped tab.
        EXPECT_EQ(game->at("PartSelect"), game->at("Part_3"));
        EXPECT_EQ(game->takeSounds(), std::vector<std::string>{"PlayMenuOpen"});
    }
    auto game = startGame(store);
    EXPECT_TRUE(active(*game, "LevelsPart_3"));
    EXPECT_EQ(game->store().getInt("LastSelectedPart"), 3);
}

TEST(Selection, AStoredPartOutOfRangeSelectsNothingAndLosesNoMark) {
    StoreFile store;
    // Written before the start, as a tap could not produce a part 9.
    store.write([](Store& s) { s.setInt("LastSelectedPart", 9); });
    store.solve({1, 2});
    auto game = startGame(store);
    EXPECT_TRUE(active(*game, "LevelsPart_1"));  // as the scene has it
    for (int part : {2, 3, 4}) EXPECT_FALSE(active(*game, "LevelsPart_" + std::to_string(part)));
    // The value is left as it was and not replaced by a valid part.
    EXPECT_EQ(game->store().getInt("LastSelectedPart"), 9);
    // These come last because button() taps a tab, which selects a valid part and would spoil the
    // checks above.
    EXPECT_EQ(button(*game, 1), Look::Solved);
    EXPECT_EQ(button(*game, 2), Look::Solved);
}

}  // namespace
}  // namespace cw
