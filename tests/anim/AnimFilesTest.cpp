/*
 * Reads animation controllers and clips from JSON and checks both what comes out and which inputs
 * are refused. Each test fills its own ContentFolder and builds a cw::AnimationFiles on that root.
 * Asking for a controller also loads the clips its states name, so a fault in a clip surfaces from
 * the same call. Faulty content is table-driven: a BadCase supplies both files and the fragments
 * that the one ContentError has to contain.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/anim/AnimationFiles.h"
#include "platform/core/ContentError.h"

namespace {

// The events are listed out of time order, "Stop" at 0.5 before "Grab" at 0, so "Grab" comes to
// the front only if the reader sorts them. The position keys hold two numbers, which is why the
// track is expected to keep z.
const char* kGoodClip = R"({ "length": 0.5,
    "tracks": [ { "path": "Holder", "property": "localPosition", "keys": [[0, [1, 0]], [0.5, [2, 0]]] } ],
    "events": [ { "time": 0.5, "name": "Stop" }, { "time": 0, "name": "Grab" } ] })";

// The comment line is part of the JSON text, so loading this also exercises comment support.
// "Push" names both a parameter and a state without a clash.
const char* kGoodController = R"({
    // Comments are allowed.
    "parameters": { "Push": "bool", "Go": "trigger" },
    "default": "Idle",
    "states": { "Idle": {}, "Push": { "clip": "Animations/Clips/C", "end": "hold" } },
    "transitions": [ { "from": "any", "to": "Push", "when": { "Push": true, "Go": "trigger" } } ] })";

TEST(AnimFiles, ReadsAControllerWithItsClips) {
    ContentFolder content;
    content.write("Animations/Clips/C", kGoodClip);
    content.write("Animations/Ctl", kGoodController);
    cw::AnimationFiles files(content.root());
    auto c = files.controller("Animations/Ctl");
    ASSERT_EQ(c->states.size(), 2u);
    // defaultState is a signed index into states, hence the cast.
    EXPECT_EQ(c->states[static_cast<std::size_t>(c->defaultState)].name, "Idle");
    EXPECT_EQ(c->transitions.at(0).from, cw::Controller::kAnyState);
    EXPECT_EQ(c->transitions.at(0).when.size(), 2u);
    // "Idle" comes before "Push" both in the file and by alphabet, so index 1 is "Push" in either
    // order.
    const cw::Controller::State& push = c->states[1];
    EXPECT_TRUE(push.holdsAtEnd);
    ASSERT_NE(push.clip, nullptr);
    EXPECT_EQ(push.clip->events.front().name, "Grab") << "events are kept in time order";
    EXPECT_TRUE(push.clip->tracks.front().keepsZ);
    EXPECT_EQ(files.controller("Animations/Ctl"), c) << "loaded once";
    // The clip asked for by path is the very object the state points to, so controllers and direct
    // requests share one loaded copy.
    EXPECT_EQ(files.clip("Animations/Clips/C"), push.clip);
}

struct BadCase {
    const char* what;
    std::string controller;
    std::string clip;
    std::vector<const char*> expected;  // parts of the one error message
};

// The smallest controller that pulls in the clip, for the cases where the fault lies in the clip
// file.
const char* kClipRef = R"({ "default": "A", "states": { "A": { "clip": "Animations/Clips/C" } } })";
// The path is pasted into the JSON unescaped, so it must not contain quotes or backslashes.
std::string withClip(const char* path) {
    return std::string(R"({ "default": "A", "states": { "A": { "clip": ")") + path + R"(" } } })";
}

// Places are written as slash-separated steps from the file's root, with indices from 0. In "keys
// out of order" the second key's time 0.2 follows 0.5, so the place is "/tracks/0/keys/1/0": track
// 0, key 1, its first element. A fault in a clip is expected to name the clip's file, and the
// first such case also asks for the controller and the state that refers to it.
const std::vector<BadCase> kBadCases = {
    {"malformed", R"({ "states": )", kGoodClip, {"Animations/Ctl.json", "syntax error"}},
    {"unknown default",
     R"({ "default": "Nope", "states": { "A": {} } })",
     kGoodClip,
     {"Animations/Ctl.json", "/default", "unknown state \"Nope\""}},
    {"unknown target",
     R"({ "default": "A", "states": { "A": {} }, "transitions": [ { "from": "A", "to": "B" } ] })",
     kGoodClip,
     {"/transitions/0/to", "unknown state \"B\""}},
    {"unknown parameter",
     R"({ "default": "A", "states": { "A": {} },
          "transitions": [ { "from": "any", "to": "A", "when": { "Pull": true } } ] })",
     kGoodClip,
     {"/transitions/0/when/Pull", "unknown parameter \"Pull\""}},
    {"bool used as a trigger",
     R"({ "parameters": { "Push": "bool" }, "default": "A", "states": { "A": {} },
          "transitions": [ { "from": "any", "to": "A", "when": { "Push": "trigger" } } ] })",
     kGoodClip,
     {"/transitions/0/when/Push", "true or false"}},
    {"unknown parameter kind",
     R"({ "parameters": { "P": "float" }, "default": "A", "states": { "A": {} } })",
     kGoodClip,
     {"/parameters/P", "\"bool\" or \"trigger\""}},
    {"unknown key",
     R"({ "default": "A", "states": { "A": { "loop": true } } })",
     kGoodClip,
     {"/states/A/loop", "unknown key \"loop\""}},
    {"bad end",
     R"({ "default": "A", "states": { "A": { "end": "loop" } } })",
     kGoodClip,
     {"/states/A/end", "\"default\" or \"hold\""}},
    {"no states", R"({ "default": "A", "states": {} })", kGoodClip, {"/states", "at least one"}},
    {"unknown property",
     kClipRef,
     R"({ "length": 1, "tracks": [ { "property": "size", "keys": [[0, 1]] } ] })",
     {"Animations/Ctl.json", "/states/A/clip", "Animations/Clips/C.json", "/tracks/0/property",
      "unknown property \"size\""}},
    {"keys out of order",
     kClipRef,
     R"({ "length": 1, "tracks": [ { "property": "rotation", "keys": [[0.5, 0], [0.2, 90]] } ] })",
     {"Animations/Clips/C.json", "/tracks/0/keys/1/0", "time order"}},
    {"keys of mixed sizes",
     kClipRef,
     R"({ "length": 1, "tracks": [ { "property": "scale", "keys": [[0, [1, 1]], [1, [2, 2, 2]]] } ] })",
     {"/tracks/0/keys/1/1", "as many numbers"}},
    {"bad colour",
     kClipRef,
     R"({ "length": 1, "tracks": [ { "property": "color", "keys": [[0, "red"]] } ] })",
     {"/tracks/0/keys/0/1"}},
    {"event after the end",
     kClipRef,
     R"({ "length": 1, "events": [ { "time": 2, "name": "Stop" } ] })",
     {"/events/0/time", "after the clip's end"}},
    {"no length",
     kClipRef,
     R"({ "events": [] })",
     {"Animations/Clips/C.json", "missing \"length\""}},
    {"missing clip file",
     withClip("Animations/Clips/Gone"),
     kGoodClip,
     {"/states/A/clip", "Animations/Clips/Gone.json", "cannot open"}},
};

class BadFileTest : public ::testing::TestWithParam<BadCase> {};

// Both files are written for each row, even where the controller names no clip or a different one.
TEST_P(BadFileTest, GivesOneErrorNamingFileAndPlace) {
    const BadCase& c = GetParam();
    ContentFolder content;
    content.write("Animations/Ctl", c.controller);
    content.write("Animations/Clips/C", c.clip);
    cw::AnimationFiles files(content.root());
    try {
        // The result is dropped because only the exception matters. An exception of another type
        // passes the handler below and fails the test as well.
        files.controller("Animations/Ctl");
        FAIL() << c.what << ": no error";
    } catch (const cw::ContentError& e) {
        // EXPECT rather than ASSERT, so one run reports all the fragments that are absent.
        for (const char* part : c.expected)
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
                << c.what << ": \"" << part << "\" not in: " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(AnimFiles, BadFileTest, ::testing::ValuesIn(kBadCases));

TEST(AnimFiles, RefusesPathsOutsideTheFolder) {
    ContentFolder content;
    cw::AnimationFiles files(content.root());
    for (const char* path : {"../Outside", "/etc/passwd", "Animations\\Pusher", ""})
        EXPECT_THROW(files.controller(path), cw::ContentError) << path;
    // The same refusal has to hold for a clip path written inside a controller, where the first
    // path climbs two levels from a folder one level deep.
    for (const char* path : {"Animations/../../x", "/Animations/Clips/C"}) {
        content.write("Animations/Ctl", withClip(path));
        // A reader keeps a controller once loaded, so each rewritten Ctl is given to a new one.
        cw::AnimationFiles fresh(content.root());
        EXPECT_THROW(fresh.controller("Animations/Ctl"), cw::ContentError) << path;
    }
}

}  // namespace
