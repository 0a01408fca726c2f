/*
 * Pins down the text form of one board position's record: its key, its fields as written, and what
 * reading makes of them. BoardRecord::read returns a variant holding Empty, Unit, Swapper or
 * Broken, so the tests assert which one it holds before taking it out. The expected strings are
 * spelled out in full because spacing, word choice and field order are all part of the format.
 * Rounding happens on the way to text, while reading accepts whole numbers only.
 */
#include "Scripts/BoardRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace cw {
namespace {

// The name must be one that unitKindNamed knows, since its result is dereferenced unchecked.
const UnitKind& kind(std::string_view name) {
    return *unitKindNamed(name);
}

// Takes the kind's name, such as "Pusher", not the word that stands for it in a record. The record
// keeps a pointer to the kind, which lets the tests compare kinds by address.
BoardRecord::Unit unitRecord(std::string_view name, std::string facing, std::string colour,
                             int number) {
    return {&kind(name), std::move(facing), std::move(colour), number};
}

// The space after the level keeps keys apart without padding: level 7 at 1x3 and level 71 at 1x3
// differ only in the digits before it.
TEST(BoardRecordKey, JoinsLevelAndPositionWithoutPadding) {
    EXPECT_EQ(BoardRecord::key(12, 3, 7), "12 3x7");
    EXPECT_EQ(BoardRecord::key(7, 1, 3), "7 1x3");
    EXPECT_EQ(BoardRecord::key(71, 1, 3), "71 1x3");
    EXPECT_EQ(BoardRecord::key(1, 7, 11), "1 7x11");
}

// The angle is wrapped and rounded to a whole degree, and only then must it be a quarter turn.
// Halves go to the even neighbour: 89.5 and 90.5 both become 90, but 91.5 becomes 92 and gets an
// empty field. 359.7 rounds up to 360, which is not wrapped again, so it is empty too.
TEST(BoardRecordFacing, OnlyQuarterTurnsHaveAField) {
    struct Case {
        float degrees;
        const char* field;
    };
    // Only the first entry spells out its type; that gives the list its element type, and the
    // remaining braces follow it.
    for (Case c : {Case{0, "0"},
                   {90, "90"},
                   {180.4f, "180"},
                   {269.6f, "270"},
                   {-90, "270"},
                   {450, "90"},
                   {359.7f, ""},
                   {45, ""},
                   {89.5f, "90"},
                   {90.5f, "90"},
                   {91.5f, ""}})
        EXPECT_EQ(BoardRecord::facingField(c.degrees), c.field) << c.degrees;
    // Reading back is a strict match on the four words. Everything else falls back to 0, even
    // "-90", which as a number would have been 270.
    for (auto [field, angle] : {std::pair{"90", 90},
                                {"180", 180},
                                {"270", 270},
                                {"0", 0},
                                {"", 0},
                                {"45", 0},
                                {"-90", 0}})
        EXPECT_EQ(BoardRecord::facingAngle(field), angle) << field;
}

TEST(BoardRecordWrite, UnitRecordsOfEveryKind) {
    struct Case {
        BoardRecord::Unit unit;
        const char* text;
    };
    // The stored word can differ from the kind's name: Pusher is written "PushPull" and Spinner
    // "Spiner". Correcting the spelling would make existing records unreadable. An empty facing
    // leaves two spaces in a row, which keeps the count at five fields.
    const Case cases[] = {
        {unitRecord("Pusher", "90", "Green", 3), "PushPull 90 Green 3 false"},
        {unitRecord("Rotator", "", "Red", 2), "Rotator  Red 2 false"},
        {unitRecord("Mover", "0", "Red", 1), "Mover 0 Red 1 false"},
        {unitRecord("Spinner", "270", "Green", 5), "Spiner 270 Green 5 false"},
        {unitRecord("RP", "0", "none", 1), "RP 0 none 1 false"},
        {unitRecord("Switcher", "180", "0", 2), "Switcher 180 0 2 false"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardRecord::write(c.unit), c.text);
        // Reads the expected text, not the freshly written one, so a mistake made alike in writing
        // and reading cannot hide.
        const auto back = BoardRecord::read(c.text);
        ASSERT_TRUE(std::holds_alternative<BoardRecord::Unit>(back)) << c.text;
        const auto& u = std::get<BoardRecord::Unit>(back);
        EXPECT_EQ(u.kind, c.unit.kind) << c.text;
        EXPECT_EQ(u.facing, c.unit.facing) << c.text;
        EXPECT_EQ(u.colour, c.unit.colour) << c.text;
        EXPECT_EQ(u.number, c.unit.number) << c.text;
    }
}

TEST(BoardRecordWrite, SwapperRecordRoundTripsFieldByField) {
    // Nearly all values of the two points differ, so fields that trade places show up. Point two
    // is not set, yet its coordinates and marker are still written and read.
    BoardRecord::Swapper s;
    s.number = 4;
    s.one = {true, 5, 8, 270, BoardRecord::Marker::Arrow};
    s.two = {false, 2, 6, 0, BoardRecord::Marker::Dot};
    const std::string text = BoardRecord::write(s);
    // The points are interleaved by property: number, switched off, both set flags, x and y of
    // one, x and y of two, both angles, both markers. The arrow is stored as sprites2_31 and the
    // dot as sprites2_30.
    EXPECT_EQ(text, "Swapper 4 false true false 5 8 2 6 270 0 sprites2_31 sprites2_30");

    const auto back = BoardRecord::read(text);
    ASSERT_TRUE(std::holds_alternative<BoardRecord::Swapper>(back));
    const auto& r = std::get<BoardRecord::Swapper>(back);
    EXPECT_EQ(r.number, 4);
    EXPECT_FALSE(r.switchedOff);
    for (auto [read, written] : {std::pair{r.one, s.one}, {r.two, s.two}}) {
        EXPECT_EQ(read.set, written.set);
        EXPECT_EQ(read.x, written.x);
        EXPECT_EQ(read.y, written.y);
        EXPECT_EQ(read.angle, written.angle);
        EXPECT_EQ(read.marker, written.marker);
    }
}

// A dot drops its angle, so the 90 of point one is written as 0, while the arrow beside it keeps
// its 180.
TEST(BoardRecordWrite, DotMarkersWriteAngleZero) {
    BoardRecord::Swapper s;
    s.number = 1;
    s.one = {true, 3, 4, 90, BoardRecord::Marker::Dot};
    s.two = {true, 3, 5, 180, BoardRecord::Marker::Arrow};
    EXPECT_EQ(BoardRecord::write(s),
              "Swapper 1 false true true 3 4 3 5 0 180 sprites2_30 sprites2_31");
}

// Cutting off the fraction would turn 4.9999995 into 4 and shift a point by a whole cell. Halves
// go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Unlike facingField, wholeAngle wraps
// after rounding: 359.7 becomes 360 and then 0.
TEST(BoardRecordWrite, CoordinatesAndAnglesAreRoundedToWholeNumbers) {
    EXPECT_EQ(BoardRecord::wholeNumber(4.9999995f), 5);
    EXPECT_EQ(BoardRecord::wholeNumber(2.5f), 2);
    EXPECT_EQ(BoardRecord::wholeNumber(3.5f), 4);
    EXPECT_EQ(BoardRecord::wholeNumber(-1.2f), -1);
    EXPECT_EQ(BoardRecord::wholeAngle(269.99998f), 270);
    EXPECT_EQ(BoardRecord::wholeAngle(359.7f), 0);
    EXPECT_EQ(BoardRecord::wholeAngle(-90), 270);
}

// Only these exact texts count as empty; "Empty" with a trailing space is refused as broken
// further down.
TEST(BoardRecordRead, EmptyForms) {
    EXPECT_TRUE(std::holds_alternative<BoardRecord::Empty>(BoardRecord::read("")));
    EXPECT_TRUE(std::holds_alternative<BoardRecord::Empty>(BoardRecord::read("Empty")));
}

// An unknown marker word does not break the record. That point gets Marker::Unknown and everything
// else is still read, whereas an unknown kind word refuses the whole record.
TEST(BoardRecordRead, StoredSwitchAndUnknownMarkerWord) {
    const auto back =
        BoardRecord::read("Swapper 2 true true true 1 3 7 11 90 180 sprites2_31 whatever");
    ASSERT_TRUE(std::holds_alternative<BoardRecord::Swapper>(back));
    const auto& s = std::get<BoardRecord::Swapper>(back);
    EXPECT_TRUE(s.switchedOff);
    EXPECT_EQ(s.one.marker, BoardRecord::Marker::Arrow);
    EXPECT_EQ(s.two.marker, BoardRecord::Marker::Unknown);
    EXPECT_EQ(s.two.x, 7);
    EXPECT_EQ(s.two.y, 11);
}

// A broken record is refused with a reason naming the fault; nothing of it is used.
TEST(BoardRecordRead, BrokenRecordsAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The kind word is judged first, then the field count, then the numbers. So the overlong word
    // is reported as unknown although its record also has too few fields, and it is cut short in
    // the message. Fields are counted from 1 with the kind word included, and every single space
    // separates, so a doubled space makes an empty field. Numbers too big for an int, fractions,
    // exponents and a leading plus are all refused.
    const Case cases[] = {
        {"Pushr 0 Red 1 false", "unknown kind word \"Pushr\""},
        {"Pusher 0 Red 1 false", "unknown kind word \"Pusher\""},
        {"PushPull 0 Red 1", "needs 5 fields, this one has 4"},
        {"PushPull 0 Red 1 false extra", "needs 5 fields, this one has 6"},
        {"PushPull", "needs 5 fields, this one has 1"},
        {"PushPull 0 Red one false", "sequence number \"one\" (field 4) is not a whole number"},
        {"PushPull 0 Red  false", "sequence number \"\" (field 4) is not a whole number"},
        {"PushPull 0 Red 99999999999 false", "\"99999999999\" (field 4) is not a whole number"},
        {"PushPull 0 Red 1.5 false", "\"1.5\" (field 4) is not a whole number"},
        {"PushPull 0 Red +1 false", "\"+1\" (field 4) is not a whole number"},
        {"Swapper 4 false true false 5 8 2 6 270 0 sprites2_31",
         "needs 13 fields, this one has 12"},
        {"Swapper 4 false true false 5.5 8 2 6 270 0 sprites2_31 sprites2_30",
         "x \"5.5\" (field 6) is not a whole number"},
        {"Swapper 4 false true false 5 8 2 6 9e99 0 sprites2_31 sprites2_30",
         "marker angle \"9e99\" (field 10) is not a whole number"},
        {"Swapper 4 false true false 5 8 2 6 270 -99999999999 sprites2_31 sprites2_30",
         "(field 11) is not a whole number"},
        {"Swapper x false true false 5 8 2 6 270 0 sprites2_31 sprites2_30",
         "sequence number \"x\" (field 2) is not a whole number"},
        {" ", "unknown kind word \"\""},
        {"Empty ", "unknown kind word \"Empty\""},
        {"Swapperrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr 1",
         "unknown kind word \"Swapperrrrrrrrrrrrrrrrrr...\""},
    };
    for (const Case& c : cases) {
        const auto value = BoardRecord::read(c.text);
        ASSERT_TRUE(std::holds_alternative<BoardRecord::Broken>(value)) << c.text;
        // The reason only has to occur somewhere in the message, so the wording around it may
        // change without breaking the cases.
        EXPECT_NE(std::get<BoardRecord::Broken>(value).why.find(c.reason), std::string::npos)
            << c.text << " -> " << std::get<BoardRecord::Broken>(value).why;
    }
}

// Whatever parses as a whole number is used as it stands, so that no unit of a player's board
// is lost over an odd number: sequence numbers the menu could not give, points off the board.
TEST(BoardRecordRead, NumbersThatParseAreTakenAsTheyAre) {
    // The last value is the largest a 32-bit int can hold. The limit is what fits the type, not
    // what makes sense on a board.
    for (auto [text, number] : {std::pair{"PushPull 0 Red 0 false", 0},
                                {"PushPull 0 Red 64 false", 64},
                                {"PushPull 0 Red -3 false", -3},
                                {"PushPull 0 Red 2147483647 false", 2147483647}}) {
        const auto back = BoardRecord::read(text);
        ASSERT_TRUE(std::holds_alternative<BoardRecord::Unit>(back)) << text;
        EXPECT_EQ(std::get<BoardRecord::Unit>(back).number, number) << text;
    }
    // The same holds for a Swapper: number 0 and an x of -2000000000 come through unclamped, so
    // whoever uses the points must expect coordinates outside the board.
    const auto back = BoardRecord::read(
        "Swapper 0 false true true 0 8 -2000000000 6 270 0 sprites2_31 sprites2_30");
    ASSERT_TRUE(std::holds_alternative<BoardRecord::Swapper>(back));
    const auto& s = std::get<BoardRecord::Swapper>(back);
    EXPECT_EQ(s.number, 0);
    EXPECT_EQ(s.one.x, 0);
    EXPECT_EQ(s.two.x, -2000000000);
}

}  // namespace
}  // namespace cw
