/*
 * Checks how one line of an input script becomes a command, and how a key name with modifiers is
 * read and matched. A line goes through parseScriptLine, whose result is empty when the line holds
 * no command and otherwise carries the kind and its arguments. Key names go through Key::parse,
 * and the last part of that test feeds keys to an Input and queries it by the same kind of text.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "app/Script.h"

using cw::parseScriptLine;
using Kind = cw::ScriptCommand::Kind;

namespace {

TEST(ScriptLine, BlankAndCommentLinesHoldNothing) {
    // An empty line in a file with CRLF endings leaves a lone "\r" once split at the newline, so
    // that must count as blank too.
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented", "\r"})
        EXPECT_FALSE(parseScriptLine(line)) << '"' << line << '"';
}

TEST(ScriptLine, ReadsEachCommand) {
    const auto drag = parseScriptLine("drag 1.5 -2 @\"GridCell (22)\"  # to the cell");
    // The assertion ends the test before the lines below dereference an empty result.
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->kind, Kind::Drag);
    ASSERT_EQ(drag->points.size(), 2u);
    EXPECT_EQ(drag->points[0].world, (cw::Vec2{1.5f, -2}));
    EXPECT_TRUE(drag->points[0].objectName.empty());
    EXPECT_EQ(drag->points[1].objectName, "GridCell (22)");

    EXPECT_EQ(parseScriptLine("frames 120")->frames, 120);
    EXPECT_DOUBLE_EQ(parseScriptLine("seconds 2.5")->seconds, 2.5);
    EXPECT_EQ(parseScriptLine("tap @Play_button")->points[0].objectName, "Play_button");
    EXPECT_EQ(parseScriptLine("screenshot out/level4.png")->file, "out/level4.png");
    EXPECT_EQ(parseScriptLine("  dump   scene ")->kind, Kind::DumpScene);
    EXPECT_EQ(parseScriptLine("quit")->kind, Kind::Quit);
    // The line says "z" and the expected key "Z", so is() ignores letter case.
    EXPECT_TRUE(parseScriptLine("key ctrl+z")->key.is({"Z", true, false, false}));
}

TEST(KeyName, ReadsModifiersAndMatchesExactly) {
    struct Case {
        const char* text;
        const char* name;
        bool ctrl, shift, alt;
    };
    // A plus sign both separates and names keys: "ctrl++" is Ctrl with the key "+", while "keypad
    // +" has no modifier at all. The name keeps its letter case, whereas "Ctrl" and "ctrl" read
    // alike.
    const Case cases[] = {
        {"escape", "escape", false, false, false},
        {"ctrl+z", "z", true, false, false},
        {"Ctrl+Shift+Z", "Z", true, true, false},
        {"alt+F4", "F4", false, false, true},
        {"+", "+", false, false, false},
        {"ctrl++", "+", true, false, false},
        {"keypad +", "keypad +", false, false, false},
        {"shift+Keypad +", "Keypad +", false, true, false},
    };
    for (const Case& c : cases) {
        const auto key = cw::Key::parse(c.text);
        ASSERT_TRUE(key) << c.text;
        EXPECT_EQ(key->name, c.name) << c.text;
        EXPECT_EQ(std::tie(key->ctrl, key->shift, key->alt), std::tie(c.ctrl, c.shift, c.alt))
            << c.text;
    }
    // A modifier with no key after it and an unknown modifier give an empty result.
    for (const char* bad : {"", "ctrl+", "meta+x", "ctrl+shift+"})
        EXPECT_FALSE(cw::Key::parse(bad)) << bad;

    cw::Input input;
    input.feedKeys({{"Z", true, false, false}}, 0);
    EXPECT_TRUE(input.pressed("ctrl+z"));
    EXPECT_FALSE(input.pressed("z"));             // Ctrl was held
    EXPECT_FALSE(input.pressed("ctrl+shift+z"));  // Shift was not
    EXPECT_FALSE(input.pressed("ctrl+"));
    input.feedKeys({}, 0);
    EXPECT_FALSE(input.pressed("ctrl+z"));  // gone the frame after
}

TEST(ScriptLine, AHashInsideAQuotedNameIsPartOfIt) {
    // The first # stands between quotes and stays in the name; the second starts the comment.
    EXPECT_EQ(parseScriptLine("tap @\"Slot #2\" # the second")->points[0].objectName, "Slot #2");
}

}  // namespace
