// Machine codes on their own: every field survives the trip through a code, every refusal
// says why, and damage of any one letter or a cut is caught.
#include "Scripts/MachineCode.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace cw {
namespace {

using Machine = MachineCode::Machine;
using Fault = MachineCode::Fault;

// The facing is given in degrees and stored as decimal text, so 90 becomes "90". The colour is
// text as well: "Red" or "Green" for most kinds, "none" for an RP and "0" for a Switcher.
MachineCode::Part unit(const char* kind, int x, int y, int facing, const char* colour, int number) {
    return {x, y, BoardRecord::Unit{unitKindNamed(kind), std::to_string(facing), colour, number}};
}

// Points made here always count as placed. An unplaced point is written as {} where it is needed.
BoardRecord::Point point(int x, int y, BoardRecord::Marker marker, int angle) {
    return {true, x, y, angle, marker};
}

// A Swapper has two swap points and an off switch where a unit has a facing and a colour, so it
// fills the other alternative of the piece.
MachineCode::Part swapper(int x, int y, int number, bool off, BoardRecord::Point one,
                          BoardRecord::Point two) {
    BoardRecord::Swapper s;
    s.number = number;
    s.switchedOff = off;
    s.one = one;
    s.two = two;
    return {x, y, s};
}

// A refusal is recorded as a test failure with its reason, and the empty string lets the caller go
// on. ASSERT macros can't be used here, as they return without a value.
std::string encoded(int level, const Machine& machine) {
    auto code = MachineCode::encode(level, machine);
    if (auto* refusal = std::get_if<MachineCode::Refusal>(&code)) {
        ADD_FAILURE() << refusal->why;
        return "";
    }
    return std::get<std::string>(code);
}

// The counterpart of encoded() for codes that must be readable. On a refusal the failure names the
// code, and the caller gets a default Decoded to carry on with.
MachineCode::Decoded decoded(const std::string& code) {
    auto back = MachineCode::decode(code);
    if (auto* refusal = std::get_if<MachineCode::Refusal>(&back)) {
        ADD_FAILURE() << code << ": " << refusal->why;
        return {};
    }
    return std::get<MachineCode::Decoded>(back);
}

// Turns the outcome round for tests that want a refusal: the result is empty when the code was
// read. The refusal is returned as a copy, since the decoded variant ends with this function.
std::optional<MachineCode::Refusal> refusalOf(const std::string& code) {
    auto back = MachineCode::decode(code);
    if (auto* refusal = std::get_if<MachineCode::Refusal>(&back)) return *refusal;
    return std::nullopt;
}

// For an unplaced point only the flag counts. A Dot must come back with angle 0 whatever angle
// went in, because only an Arrow's angle is kept: an Arrow at 270 returns 270, a Dot at 270
// returns 0.
void expectSamePoint(const BoardRecord::Point& got, const BoardRecord::Point& want) {
    EXPECT_EQ(got.set, want.set);
    if (!want.set) return;
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.marker, want.marker);
    EXPECT_EQ(got.angle, want.marker == BoardRecord::Marker::Arrow ? want.angle : 0);
}

// Parts are compared index by index, so the wanted machine must be in board order, the order the
// decoder gives. A failed ASSERT leaves only this helper, and the calling test goes on.
void expectSameMachine(const Machine& got, const Machine& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(MachineCode::describe(want[i]));
        EXPECT_EQ(got[i].x, want[i].x);
        EXPECT_EQ(got[i].y, want[i].y);
        // Checked before the std::get calls below, which throw when the piece is of the other
        // type.
        ASSERT_EQ(got[i].piece.index(), want[i].piece.index());
        if (const auto* w = std::get_if<BoardRecord::Unit>(&want[i].piece)) {
            const auto& g = std::get<BoardRecord::Unit>(got[i].piece);
            EXPECT_EQ(g.kind, w->kind);
            EXPECT_EQ(g.facing, w->facing);
            EXPECT_EQ(g.colour, w->colour);
            EXPECT_EQ(g.number, w->number);
            continue;
        }
        const auto& w = std::get<BoardRecord::Swapper>(want[i].piece);
        const auto& g = std::get<BoardRecord::Swapper>(got[i].piece);
        EXPECT_EQ(g.number, w.number);
        EXPECT_EQ(g.switchedOff, w.switchedOff);
        expectSamePoint(g.one, w.one);
        expectSamePoint(g.two, w.two);
    }
}

// Every kind, facing, polarity and number's extremes; both swap-point signs at every angle,
// unplaced points, a switched-off Swapper. In board order, as the decoder gives them back.
Machine everyField() {
    using M = BoardRecord::Marker;
    // Board order here is row by row, then by column: all of row 3 comes before row 11. Numbers 0
    // and 63 are the ends of the range; 64 is refused in a later test.
    return {
        unit("Pusher", 1, 3, 0, "Red", 1),
        unit("Rotator", 2, 3, 90, "Green", 63),
        unit("Mover", 3, 3, 180, "Green", 0),
        unit("Spinner", 4, 3, 270, "Red", 7),
        unit("RP", 5, 3, 90, "none", 12),
        unit("Switcher", 6, 3, 270, "0", 2),
        swapper(7, 3, 3, false, point(7, 4, M::Arrow, 0), point(6, 4, M::Dot, 0)),
        swapper(1, 11, 4, true, point(2, 11, M::Arrow, 90), point(1, 10, M::Arrow, 180)),
        swapper(4, 11, 5, false, point(7, 11, M::Arrow, 270), {}),
        swapper(7, 11, 6, false, {}, {}),
    };
}

TEST(MachineCodeRoundTrip, KeepsEveryFieldOfEveryKind) {
    const Machine machine = everyField();
    const std::string code = encoded(37, machine);
    EXPECT_TRUE(code.starts_with("CW1:37:")) << code;
    const MachineCode::Decoded back = decoded(code);
    EXPECT_EQ(back.level, 37);
    expectSameMachine(back.machine, machine);
    // Encoding the decoded machine again must give the same text, which also catches a field that
    // is lost in both directions but leaves a trace in the code.
    EXPECT_EQ(encoded(37, back.machine), code) << "one machine, one code";
}

TEST(MachineCodeRoundTrip, ATenUnitMachineIsShortPrintableAndInAnyOrderTheSame) {
    Machine machine;
    // Fills row 3 from column 1 to 7, then goes on in row 7. For i = 8 the column is 1 + 8 % 7 = 2
    // and the row is 3 + 4 * 1 = 7. This is already board order, so the decoded machine can be
    // compared directly.
    for (int i = 0; i < 10; ++i)
        machine.push_back(unit("Pusher", 1 + i % 7, 3 + 4 * (i / 7), 90, "Red", i + 1));
    const std::string code = encoded(96, machine);
    EXPECT_LT(code.size(), 50u) << code;
    for (char c : code) EXPECT_TRUE(c > ' ' && c < 127) << code;
    Machine reversed(machine.rbegin(), machine.rend());
    // The encoder puts the parts in order itself, so the order in which a machine was gathered
    // doesn't change its code.
    EXPECT_EQ(encoded(96, reversed), code);
    expectSameMachine(decoded(code).machine, machine);
    EXPECT_EQ(decoded("  " + code + "\r\n").level, 96) << "blanks a chat adds are ignored";
}

TEST(MachineCodeRoundTrip, AnEmptyBoardHasACodeToo) {
    const std::string code = encoded(1, {});
    EXPECT_TRUE(decoded(code).machine.empty());
}

TEST(MachineCodeEncode, RefusesAMachineItCannotCarry) {
    using M = BoardRecord::Marker;
    struct Case {
        const char* what;
        int level;
        Machine machine;
        const char* why;
    };
    // Each row has one fault, placed just past a limit where there is one: number 64, column 8,
    // row 12, level 1000. The Rotator is built by hand because unit() can only write a number as
    // the facing, and here the facing is empty text.
    const Case cases[] = {
        {"number",
         1,
         {unit("Pusher", 2, 5, 0, "Red", 64)},
         "the Pusher at (2, 5) has the number 64, which a machine code cannot carry"},
        {"negative number",
         1,
         {unit("RP", 2, 5, 0, "none", -1)},
         "the RP at (2, 5) has the number -1, which a machine code cannot carry"},
        {"off a quarter turn",
         1,
         {{3, 4, BoardRecord::Unit{unitKindNamed("Rotator"), "", "Red", 1}}},
         "the Rotator at (3, 4) is not on a quarter turn"},
        {"off the board",
         1,
         {unit("Mover", 8, 5, 0, "Red", 1)},
         "the Mover at (8, 5) is off the board"},
        {"shared position",
         1,
         {unit("Mover", 2, 5, 0, "Red", 1), unit("RP", 2, 5, 0, "none", 2)},
         "two units at (2, 5)"},
        {"swap point off the board",
         1,
         {swapper(4, 4, 1, false, point(4, 12, M::Dot, 0), {})},
         "a swap point of the Swapper at (4, 4) is off the board"},
        {"arrow off a quarter turn",
         1,
         {swapper(4, 4, 1, false, point(4, 5, M::Arrow, 45), {})},
         "a swap point of the Swapper at (4, 4) is not on a quarter turn"},
        {"level", 1000, {}, "there is no level 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto code = MachineCode::encode(c.level, c.machine);
        // This has to be an ASSERT, as the std::get calls after it would throw if the machine had
        // been encoded after all.
        ASSERT_TRUE(std::holds_alternative<MachineCode::Refusal>(code));
        EXPECT_EQ(std::get<MachineCode::Refusal>(code).fault, Fault::NoCode);
        EXPECT_EQ(std::get<MachineCode::Refusal>(code).why, c.why);
    }
}

TEST(MachineCodeDecode, RefusesWhatIsNoCodeOfThisVersion) {
    const std::string good = encoded(4, everyField());
    struct Case {
        std::string text;
        Fault fault;
        const char* why;
    };
    // The rows follow the order of the checks. The version is judged before the rest, so "CW2:" in
    // front of an otherwise good level and body is an unknown version and not a bad checksum. A
    // level written "04" is refused, which leaves one spelling per level. The last row swaps the
    // final letter for another valid one, so the length and letters still pass and only the
    // checksum can object.
    const Case cases[] = {
        {"", Fault::NotACode, "that is not a machine code"},
        {"hello there", Fault::NotACode, "that is not a machine code"},
        {"CW:4:" + good.substr(5), Fault::NotACode, "that is not a machine code"},
        {"CW2:" + good.substr(4), Fault::UnknownVersion, "unknown code version 2"},
        {"CW17:4:AAAAAA", Fault::UnknownVersion, "unknown code version 17"},
        {"CW1:4", Fault::Damaged, "the code is damaged or cut short"},
        {"CW1:04:AAA", Fault::Damaged, "the code is damaged or cut short"},
        {"CW1:1000:AAA", Fault::Damaged, "the code is damaged or cut short"},
        {"CW1:4:AB", Fault::Damaged, "the code is damaged or cut short"},
        {"CW1:4:AB CDE", Fault::Damaged, "the code is damaged or cut short"},
        {good.substr(0, good.size() - 1) + (good.back() == 'A' ? "B" : "A"), Fault::BadChecksum,
         "the code's checksum does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto refusal = refusalOf(c.text);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->fault, c.fault);
        EXPECT_EQ(refusal->why, c.why);
    }
}

// Whatever letter changes, or however short the code is cut, it is refused, never read as
// some other machine.
TEST(MachineCodeDecode, EveryOneLetterChangeAndEveryCutIsRefused) {
    const std::string good = encoded(12, everyField());
    // The 64 letters of the URL-safe base64 alphabet, then the separator and one character from
    // outside it. The replacements therefore include valid letters as well as foreign ones.
    const std::string letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_:!";
    for (std::size_t i = 0; i < good.size(); ++i)
        for (char c : letters) {
            // Putting the same letter back would give the good code, which is rightly accepted.
            if (c == good[i]) continue;
            std::string bad = good;
            bad[i] = c;
            // Only a refusal is asked for, because the fault depends on the place: a changed
            // version digit and a changed body letter are reported differently.
            EXPECT_TRUE(refusalOf(bad)) << bad;
        }
    // Cuts run from the empty string to the code without its last letter. The whole code is left
    // out.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_TRUE(refusalOf(good.substr(0, n))) << good.substr(0, n);
}

// Letters no encoder writes, under a checksum that matches: a code made by hand or by a
// broken program is refused as damaged, never placed.
TEST(MachineCodeDecode, ValuesNoEncoderWritesAreDamage) {
    const std::string shapes[] = {
        "_AB",     // position 63
        "A4B",     // kind 7
        "AhB",     // an RP with a flag
        "AyBAAA",  // a Swapper with a facing
        "AwBBBA",  // two swap points on one position
        "AwB_AI",  // a sign for an unplaced point
        "BABAAB",  // units out of board order
        "AwBA",    // a Swapper cut short
    };
    for (const std::string& body : shapes) {
        SCOPED_TRACE(body);
        // Signed as the encoder signs, so only the body is at fault.
        const auto refusal = refusalOf(MachineCode::sign("CW1:3:" + body));
        ASSERT_TRUE(refusal);
        // The kind of fault matters here. BadChecksum would mean that the decoder stopped before
        // it looked at the values in the body.
        EXPECT_EQ(refusal->fault, Fault::Damaged);
    }
}

TEST(MachineCodeLevelUnits, AReferenceSolutionBecomesTheMachineItDescribes) {
    // The flag on a unit becomes its colour, so true gives "Green". On a swap point the flag
    // chooses the sign: true gives an Arrow with its angle, false a Dot. The rotation is turned
    // from a number into text.
    LevelScene::Unit pusher{"Pusher", 2, 6, 90, true, 1, {}};
    LevelScene::Unit swap{"Swapper", 4, 8, 0, false, 2, {{5, 8, true, 270}, {3, 8, false, 0}}};
    const Machine machine = MachineCode::machineOf({pusher, swap});
    using M = BoardRecord::Marker;
    expectSameMachine(
        machine, {unit("Pusher", 2, 6, 90, "Green", 1),
                  swapper(4, 8, 2, false, point(5, 8, M::Arrow, 270), point(3, 8, M::Dot, 0))});
}

}  // namespace
}  // namespace cw
