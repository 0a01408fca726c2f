#include <gtest/gtest.h>

#include "app/Script.h"

using cw::parseScriptLine;
using Kind = cw::ScriptCommand::Kind;

namespace {

TEST(ScriptLine, BlankAndCommentLinesHoldNothing) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented", "\r"})
        EXPECT_FALSE(parseScriptLine(line)) << '"' << line << '"';
}

TEST(ScriptLine, ReadsEachCommand) {
    const auto drag = parseScriptLine("drag 1.5 -2 @\"GridCell (22)\"  # to the cell");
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
}

TEST(ScriptLine, AHashInsideAQuotedNameIsPartOfIt) {
    EXPECT_EQ(parseScriptLine("tap @\"Slot #2\" # the second")->points[0].objectName, "Slot #2");
}

}  // namespace
