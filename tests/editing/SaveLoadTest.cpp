// The saved board of Level_3: every record form written from a real board and read back into
// one, a store holding broken records, and the level label.
#include <gtest/gtest.h>

#include <map>

#include "Player.h"
#include "Scripts/AnyUnitKind.h"
#include "Scripts/BoardRecord.h"
#include "Scripts/CounterInt.h"
#include "Scripts/Swapper.h"
#include "platform/store/Store.h"

namespace cw {
namespace {

// One row drives the whole round trip: kind is the name given to put and the name the restored
// unit must carry, while record is the exact text expected in the store.
struct Placed {
    const char* kind;
    Vec2 cell;
    float rotation;
    // A row without green is expected to be red, even for RP and Switcher, whose records show
    // "none" and "0" in the colour field instead of a colour name.
    bool green;
    int number;
    // The stored spelling is not always the kind: Pusher is written as PushPull and Spinner as
    // Spiner. The comparison is exact, so the double space in the Rotator's record, where its
    // angle is left out, counts too.
    const char* record;
};

// One unit of every kind, in every colour form; the Rotator's turn rounds to 360.
const Placed kBoard[] = {
    {"Pusher", {2, 9}, 90, true, 3, "PushPull 90 Green 3 false"},
    {"Rotator", {3, 9}, 359.7f, false, 2, "Rotator  Red 2 false"},
    {"Mover", {4, 9}, 180, false, 1, "Mover 180 Red 1 false"},
    {"Spinner", {5, 9}, 270, true, 5, "Spiner 270 Green 5 false"},
    {"RP", {6, 9}, 0, false, 4, "RP 0 none 4 false"},
    {"Switcher", {2, 8}, 180, false, 6, "Switcher 180 0 6 false"},
};

class SavedBoard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level.started());
        // Two of each kind are needed by the Swapper test, which places two, and the palette
        // checks count down from this number.
        for (const char* kind :
             {"Pusher", "Rotator", "Mover", "Spinner", "RP", "Switcher", "Swapper"})
            level.allow(kind, 2);
    }
    GameObject& put(const char* kind, Vec2 cell) { return level.put(kind, cell); }
    void save() { level.get("Main Camera").sendMessage("SaveLevel"); }
    // The level scene afresh, its board rebuilt from the store.
    void reloadAndLoad() {
        // Units must be looked up by cell again after this, since references taken earlier belong
        // to the scene that is being replaced.
        level.world().loadScene("Level_3");
        level.frames(1);
        level.get("Main Camera").sendMessage("LoadLevel");
        level.frames(1);
    }
    // A key is the level number, a space, then the cell as column x row, so cell (2, 9) of this
    // level is "3 2x9".
    std::string record(int x, int y) { return level.store().getString(BoardRecord::key(3, x, y)); }

    Player level{"Level_3"};
};

TEST_F(SavedBoard, AnEmptyBoardSavesEmptyEverywhere) {
    save();
    // The board spans columns 1 to 7 and rows 3 to 11, and a save writes all 63 cells. A free cell
    // gets an explicit "Empty" rather than no key.
    for (int x = 1; x <= 7; ++x)
        for (int y = 3; y <= 11; ++y) EXPECT_EQ(record(x, y), "Empty") << x << "x" << y;
    // Columns 0 and 8 are the nearest ones outside the board. Asking for the key itself tells a
    // cell that was not written from one written with some text.
    EXPECT_FALSE(level.store().has("3 0x3"));
    EXPECT_FALSE(level.store().has("3 8x3"));
}

TEST_F(SavedBoard, EveryKindIsWrittenAndReadBackFieldByField) {
    for (const Placed& p : kBoard) {
        GameObject& unit = put(p.kind, p.cell);
        // Units arrive red, and the message flips the colour rather than setting it, so it is sent
        // just once and only to the green rows.
        if (p.green) unit.sendMessage("ReversePolarity");
        unit.sendMessage("SetCounter", p.number);
        // Set on the transform directly, because the menu's quarter turns could not produce the
        // 359.7 of the Rotator row.
        unit.transform().setRotation(p.rotation);
    }
    save();
    for (const Placed& p : kBoard)
        EXPECT_EQ(record(static_cast<int>(p.cell.x), static_cast<int>(p.cell.y)), p.record);

    reloadAndLoad();
    for (const Placed& p : kBoard) {
        GameObject* unit = level.unitAt(p.cell);
        ASSERT_NE(unit, nullptr) << p.kind;
        // The name must be the kind again, not the spelling in the record: "Spiner" has to come
        // back as Spinner.
        EXPECT_EQ(unit->name(), p.kind);
        EXPECT_EQ(unit->transform().position().z, 0.f);
        // The Rotator's 359.7 was saved as an empty field, which loads as 0. The other angles must
        // return exactly.
        EXPECT_EQ(unit->transform().rotation(), p.rotation > 359 ? 0.f : p.rotation) << p.kind;
        EXPECT_EQ(unitIsRed(*unit), !p.green) << p.kind;
        EXPECT_EQ(unitCounter(*unit), p.number) << p.kind;
        // The number is read both through the helper and from the component, so a load that sets
        // only one of them fails.
        EXPECT_EQ(unit->getComponent<CounterInt>()->counterInt, p.number) << p.kind;
    }
}

// Swapper points placed through the unit menu, one with an arrow, saved and restored.
TEST_F(SavedBoard, SwapperRecordsKeepTheirPointsAndSigns) {
    Swapper& placed = *put("Swapper", {3, 8}).getComponent<Swapper>();
    put("Swapper", {6, 5});
    level.tap({3, 8});
    // The first tap turns the dot into an arrow at 0, the second turns that arrow to 270.
    level.tap(level.at("UnitMenu3", "PointOne"));
    level.tap(level.at("UnitMenu3", "PointOne"));  // arrow at 270
    // The carried marker rides a quarter cell above the pointer, so a release at 4.75 puts the
    // point on row 5.
    level.drag(level.at("UnitMenu3", "PointOne"), {2, 5 - 0.25f});
    level.frames(1);
    ASSERT_TRUE(placed.PointOne->activeSelf());
    save();
    // An unplaced point is still written with a position beside its unit: (2, 8) here, left of (3,
    // 8). The pairs are followed by the two angles, then the two sprites, with point one first
    // each time.
    EXPECT_EQ(record(3, 8), "Swapper 1 false true false 2 5 2 8 270 0 sprites2_31 sprites2_30");
    EXPECT_EQ(record(6, 5), "Swapper 2 false false false 7 5 5 5 0 0 sprites2_30 sprites2_30");

    reloadAndLoad();
    auto& restored = *level.unitAt({3, 8})->getComponent<Swapper>();
    EXPECT_EQ(restored.counter, 1);
    EXPECT_TRUE(restored.PointOne->activeSelf());
    EXPECT_EQ(restored.PointOne->transform().position().xy(), (Vec2{2, 5}));
    // The arrow is sprites2_31 in the store but sprites_56 on the board, so loading has to
    // translate the name.
    EXPECT_EQ(restored.PointOneSprite->getComponent<SpriteRenderer>()->sprite, "sprites_56");
    EXPECT_EQ(restored.PointOneSprite->transform().rotation(), 270.f);
    EXPECT_FALSE(restored.PointTwo->activeSelf());
    auto& restoredBare = *level.unitAt({6, 5})->getComponent<Swapper>();
    EXPECT_FALSE(restoredBare.PointOne->activeSelf());
    EXPECT_FALSE(restoredBare.PointTwo->activeSelf());
    level.frames(2);
    EXPECT_EQ(restored.PointOne->transform().position().xy(), (Vec2{2, 5})) << "kept there";
}

// What can be read loads; each refused record is named in the log, and nothing crashes.
TEST_F(SavedBoard, BrokenRecordsAreSkippedAndTheRestLoads) {
    const std::map<std::string, std::string> stored{
        {"3 2x9", "PushPull 90 Green 3 false"},
        {"3 3x9", "Pushr 0 Red 1 false"},
        {"3 4x9", "Mover 0 Red"},
        {"3 5x9", "Spiner 0 Red x false"},
        {"3 6x9", "RP 0 none 99999999999 false"},
        {"3 2x8", "Rotator  Red 2 false"},
        {"3 3x8", "Mover 90 Green 0 false"},  // a number the menu would not give still loads
        {"3 4x8", "Swapper 5 true true true 4 7 6 7 90 0 sprites2_31 sprites2_30"},
        {"3 6x8", ""},
        {"3 2x7", "  "},
        {"3 3x7", std::string(100000, 'x')},
    };
    for (const auto& [key, value] : stored) level.store().setString(key, value);
    // Lines logged during setup are thrown away, so the log read below holds only what the load
    // and the two frames after it wrote.
    Log::take();
    level.get("Main Camera").sendMessage("LoadLevel");
    level.frames(2);

    std::vector<Vec2> units;
    for (GameObject* o : level.world().findAllWithTag("Unit"))
        if (o->getComponent<CounterInt>()) units.push_back(o->transform().position().xy());
    // Loading goes column by column and upwards within a column, so (2, 8) comes before (2, 9).
    // Comparing the whole list also proves that no refused record left a unit behind.
    EXPECT_EQ(units, (std::vector<Vec2>{{2, 8}, {2, 9}, {3, 8}, {4, 8}})) << "in load order";
    EXPECT_EQ(level.unitAt({2, 8})->transform().rotation(), 0.f) << "an empty facing reads as 0";
    EXPECT_EQ(unitCounter(*level.unitAt({3, 8})), 0);
    auto& swapper = *level.unitAt({4, 8})->getComponent<Swapper>();
    EXPECT_FALSE(swapper.isSwitchOn) << "a stored \"true\" switches it off";
    // The record's "4 7 6 7" holds point one at (4, 7) and point two at (6, 7).
    EXPECT_EQ(swapper.PointTwo->transform().position().xy(), (Vec2{6, 7}));

    const auto log = Log::take();
    for (const char* key : {"3 3x9", "3 4x9", "3 5x9", "3 6x9", "3 2x7", "3 3x7"}) {
        const bool named = std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            // The quotes around the key keep "3 3x7" from matching inside a longer key such as "13
            // 3x7". The empty record of "3 6x8" is not in the list, so no line is demanded for it.
            return line.find(std::string("\"") + key + "\"") != std::string::npos;
        });
        EXPECT_TRUE(named) << key;
    }
    // Two Pushers are allowed and one was loaded, which leaves one. The refused "Pushr" must not
    // be counted.
    EXPECT_EQ(level.child("Icon_menu", "Pusher_text").getComponent<TextLabel>()->text, "1");
}

TEST_F(SavedBoard, ANeverSavedLevelLoadsEmptyAndThePaletteStillRecounts) {
    level.allow("Pusher", 2);
    // The planted text makes sure that the "2" below comes from a recount during the load and not
    // from an earlier one.
    level.child("Icon_menu", "Pusher_text").getComponent<TextLabel>()->text = "stale";
    level.get("Main Camera").sendMessage("LoadLevel");
    level.frames(1);
    EXPECT_EQ(level.world().findAll<CounterInt>().size(), 0u);
    EXPECT_EQ(level.child("Icon_menu", "Pusher_text").getComponent<TextLabel>()->text, "2");
}

TEST_F(SavedBoard, TheLevelLabelShowsTheLevelNumber) {
    EXPECT_EQ(level.get("LevelLabel").getComponent<TextLabel>()->text, "Level: 3");
}

}  // namespace
}  // namespace cw
