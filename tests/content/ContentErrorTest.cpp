/*
 * Feeds broken content to the loader and checks that it answers with a ContentError naming the
 * file and the place in it. The table kBroken drives the first test: the files of a case are
 * written to a temporary folder, a Content is opened on that folder, and load picks scene or
 * template loading by the path. The other tests cover the nesting limit, the state of a World
 * after a scene fails to load, and resource paths that are refused. The fixture registers the test
 * components first, because the JSON names them by type.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TestComponents.h"
#include "platform/content/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/support/ContentFolder.h"

using namespace cw;

namespace {

// A well-formed template for the cases where the fault lies in the file that places it: its root
// has a Gauge and one child, Holder.
const char* const kPart =
    R"({ "components": [ { "type": "Gauge" } ], "children": [ { "name": "Holder" } ] })";

// A template whose root holds a chain of single children, `levels` nodes deep in all.
std::string nested(int levels) {
    std::string text;
    // Starts at 1 because the leaf is a level of its own: nested(3) writes two openers, the leaf
    // and two closers. A level above the leaf costs two JSON levels, an object and an array, so
    // nested(65) is 129 deep in JSON and meets the node limit of 64, while nested(10'000) is
    // 19,999 deep and meets the JSON limit of 256 first.
    for (int i = 1; i < levels; ++i) text += R"({ "name": "N", "children": [ )";
    text += R"({ "name": "Leaf" })";
    for (int i = 1; i < levels; ++i) text += " ] }";
    return text;
}

// One character more than the 255 that common file systems allow in a name. It must stay above
// kBroken, which joins it into a path while the globals are initialised in order.
const std::string kLongName(256, 'A');

// One faulty set of files together with the error it must cause.
struct BrokenCase {
    const char* title;
    // Maps a resource path, without the .json ending, to the text of that file.
    std::map<std::string, std::string> files;
    std::string load;     // "Scenes/X" loads the scene X, anything else a template
    std::string message;  // how the error starts, after the folder
};

// The place in a message is a JSON pointer, where a slash inside a key is written ~1, hence
// Holder~1Nope. Misspelt keys such as "cuont" are intended. The column in the overflow case is
// that of the last character of 1e400: two spaces, ten for "rotation" in quotes, a colon and a
// space put the number at 15 to 19. The file named is the one holding the fault, not always the
// one loaded: the cycle starting at Prefabs/A is reported in Prefabs/B, which names A again.
const BrokenCase kBroken[] = {
    {"malformed JSON",
     {{"Prefabs/Bad", "{ \"name\": \"A\",\n  \"tag\": }"}},
     "Prefabs/Bad",
     "Prefabs/Bad.json: parse error at line 2"},
    {"number too large for a double",
     {{"Prefabs/Bad", "{ \"name\": \"A\",\n  \"rotation\": 1e400 }"}},
     "Prefabs/Bad",
     "Prefabs/Bad.json: parse error at line 2, column 19: number overflow parsing '1e400'"},
    {"nodes nested past 64 levels",
     {{"Prefabs/Deep", nested(65)}},
     "Prefabs/Deep",
     "Prefabs/Deep.json: /children/0/children/0/children/0"},
    {"JSON nested ten thousand deep",
     {{"Prefabs/Deep", nested(10'000)}},
     "Prefabs/Deep",
     "Prefabs/Deep.json: objects and arrays nest deeper than 256 levels"},
    {"template named with a name too long for a file",
     {{"Prefabs/Bad", R"({ "children": [ { "template": "Prefabs/)" + kLongName + R"(" } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /children/0/template: resource path "Prefabs/)"},
    {"not a node",
     {{"Prefabs/Bad", "[1, 2]"}},
     "Prefabs/Bad",
     "Prefabs/Bad.json: expected an object"},
    {"unknown component",
     {{"Prefabs/Bad",
       R"({ "children": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /children/0/components/0/type: unknown component "Nope")"},
    {"component without a type",
     {{"Prefabs/Bad", R"({ "components": [ { "count": 1 } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /components/0: a component needs a "type")"},
    {"unknown field",
     {{"Prefabs/Bad",
       R"({ "children": [ { "name": "A" },
                          { "name": "B", "components": [ { "type": "Gauge", "cuont": 1 } ] } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /children/1/components/0/cuont: Gauge has no field "cuont")"},
    {"field of the wrong type",
     {{"Prefabs/Bad", R"({ "components": [ { "type": "Gauge", "count": 1.5 } ] })"}},
     "Prefabs/Bad",
     "Prefabs/Bad.json: /components/0/count: expected an integer"},
    {"node value of the wrong type",
     {{"Prefabs/Bad", R"({ "layer": "9" })"}},
     "Prefabs/Bad",
     "Prefabs/Bad.json: /layer: expected an integer"},
    {"layer out of range",
     {{"Prefabs/Bad", R"({ "layer": 32 })"}},
     "Prefabs/Bad",
     "Prefabs/Bad.json: /layer: a layer lies in 0 to 31"},
    {"short position",
     {{"Prefabs/Bad", R"({ "position": [1] })"}},
     "Prefabs/Bad",
     "Prefabs/Bad.json: /position: expected an array of 2 to 3 numbers"},
    {"unknown key in a node",
     {{"Prefabs/Bad", R"({ "children": [ { "name": "A", "postion": [1, 2] } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /children/0/postion: unknown key "postion")"},
    {"node without a name",
     {{"Prefabs/Bad", R"({ "children": [ { "tag": "T" } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /children/0: a node needs a "name")"},
    {"reference to no object",
     {{"Prefabs/Bad", R"({ "components": [ { "type": "Link", "target": "Ghost" } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /components/0/target: no object "Ghost")"},
    {"reference to an object without the component",
     {{"Prefabs/Bad",
       R"({ "children": [ { "name": "A" } ], "components": [ { "type": "Link", "gauge": "A" } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /components/0/gauge: "A" has no Gauge component)"},
    {"unknown template",
     {{"Prefabs/Bad", R"({ "children": [ { "template": "Prefabs/Missing" } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /children/0/template: unknown template "Prefabs/Missing")"},
    {"template field leaving the folder",
     {{"Prefabs/Bad", R"({ "components": [ { "type": "Gauge", "spawn": "../Secrets" } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /components/0/spawn: resource path "../Secrets" leaves the content folder)"},
    {"unknown child of a placed template",
     {{"Prefabs/Part", kPart},
      {"Prefabs/Bad",
       R"({ "children": [ { "template": "Prefabs/Part", "children": { "Holder/Nope": { "active": false } } } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /children/0/children/Holder~1Nope: the template has no child "Holder/Nope")"},
    {"override of a component the template lacks",
     {{"Prefabs/Part", kPart},
      {"Prefabs/Bad",
       R"({ "children": [ { "template": "Prefabs/Part", "components": [ { "type": "Link" } ] } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /children/0/components/0/type: the template's "Part" has no Link component)"},
    {"unknown key beside a template",
     {{"Prefabs/Part", kPart},
      {"Prefabs/Bad", R"({ "children": [ { "template": "Prefabs/Part", "childs": {} } ] })"}},
     "Prefabs/Bad",
     R"(Prefabs/Bad.json: /children/0/childs: unknown key "childs")"},
    {"broken template placed by a scene",
     {{"Prefabs/Inner", R"({ "components": [ { "type": "Gauge", "armed": 1 } ] })"},
      {"Scenes/Broken",
       R"({ "objects": [ { "name": "Ok" }, { "name": "Level", "children": [ { "template": "Prefabs/Inner" } ] } ] })"}},
     "Scenes/Broken",
     "Prefabs/Inner.json: /components/0/armed: expected true or false"},
    {"scene without objects",
     {{"Scenes/Empty", R"({ "objects": [] })"}},
     "Scenes/Empty",
     "Scenes/Empty.json: /objects: expected an array of at least one object"},
    {"unknown key in a scene",
     {{"Scenes/Odd", R"({ "objects": [ { "name": "A" } ], "camera": 1 })"}},
     "Scenes/Odd",
     R"(Scenes/Odd.json: /camera: unknown key "camera")"},
    {"scene reference without a root name",
     {{"Scenes/Odd",
       R"({ "objects": [ { "name": "A", "components": [ { "type": "Link", "target": "" } ] } ] })"}},
     "Scenes/Odd",
     "Scenes/Odd.json: /objects/0/components/0/target: there are several roots here: start the "
     "path with a root's name"},
    {"later object of a scene",
     {{"Scenes/Odd", R"({ "objects": [ { "name": "A", "components": [ { "type": "Gauge" } ] },
                                       { "name": "B", "layer": -1 } ] })"}},
     "Scenes/Odd",
     "Scenes/Odd.json: /objects/1/layer: a layer lies in 0 to 31"},
    {"missing scene", {}, "Scenes/Nowhere", "Scenes/Nowhere.json: cannot open the file"},
    {"template cycle",
     {{"Prefabs/A", R"({ "children": [ { "template": "Prefabs/B" } ] })"},
      {"Prefabs/B",
       R"({ "children": [ { "name": "X", "children": [ { "template": "Prefabs/A" } ] } ] })"}},
     "Prefabs/A",
     "Prefabs/B.json: /children/0/children/0/template: template cycle: Prefabs/A -> Prefabs/B -> "
     "Prefabs/A"},
    {"template naming itself",
     {{"Prefabs/A", R"({ "components": [ { "type": "Gauge", "spawn": "Prefabs/A" } ] })"}},
     "Prefabs/A",
     "Prefabs/A.json: /components/0/spawn: template cycle: Prefabs/A -> Prefabs/A"},
};

// loadScene takes the bare scene name, so "Scenes/Broken" is passed on as "Broken"; a template
// keeps its whole path.
TemplatePtr load(Content& content, const std::string& resourcePath) {
    const std::string scenes = "Scenes/";
    if (resourcePath.starts_with(scenes))
        return content.loadScene(resourcePath.substr(scenes.size()));
    return content.loadTemplate(resourcePath);
}

class ContentErrorTest : public ::testing::Test {
protected:
    // Runs before each test, so Gauge and Link are known by the time a file names them; otherwise
    // the cases would fail as unknown components.
    void SetUp() override { registerTestComponents(); }
};

TEST_F(ContentErrorTest, EachFaultIsOneErrorNamingFileAndPlace) {
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.title);
        // A new folder for each case, since many of them use the same file name, Prefabs/Bad.
        ContentFolder folder;
        for (const auto& [path, text] : c.files) folder.write(path, text);
        // Made per case but outside the attempts, so both attempts share one cache and no case
        // sees another's templates.
        Content content(folder.root());
        // Twice: a failed load leaves nothing half-made in the cache.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Only ContentError is caught. An exception of another type leaves the test body and
            // is reported by the framework as a failure.
            try {
                load(content, c.load);
                // Reached only when the load did not throw. The failure is not fatal, so the
                // remaining cases still run.
                ADD_FAILURE() << "loaded";
            } catch (const ContentError& e) {
                const std::string message = e.what();
                EXPECT_TRUE(message.starts_with(folder.prefix() + c.message)) << message;
            }
        }
    }
}

TEST_F(ContentErrorTest, NestingStopsAt64LevelsOfNodesAndPlacedTemplates) {
    ContentFolder folder;
    // The two files sit on either side of the limit: 64 levels must load and 65 must not.
    folder.write("Prefabs/Deepest", nested(64));
    folder.write("Prefabs/TooDeep", nested(65));
    // Placing the 64-level template one level down makes 65.
    folder.write("Prefabs/Holder", R"({ "children": [ { "template": "Prefabs/Deepest" } ] })");
    Content content(folder.root());
    // The chain has one node per level, so 64 nodes show that nothing was cut off. This load also
    // means Deepest has already been built when Holder places it below, and its levels must still
    // be counted then.
    EXPECT_EQ(content.loadTemplate("Prefabs/Deepest")->nodes.size(), 64u);
    for (const char* deep : {"Prefabs/TooDeep", "Prefabs/Holder"}) {
        SCOPED_TRACE(deep);
        try {
            content.loadTemplate(deep);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            // Searched for anywhere in the text, as the file and place in front of it differ
            // between the two templates.
            EXPECT_NE(std::string(e.what()).find("objects nest deeper than 64 levels"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST_F(ContentErrorTest, BrokenSceneLeavesTheWorldAsItWas) {
    ContentFolder folder;
    folder.write("Prefabs/Inner", R"({ "components": [ { "type": "Gauge", "armed": 1 } ] })");
    folder.write("Scenes/Boot", R"({ "objects": [ { "name": "Camera" } ] })");
    // A good object comes before the broken one, so a scene that was put into the world piece by
    // piece would leave "Ok" behind.
    folder.write("Scenes/Broken",
                 R"({ "objects": [ { "name": "Ok", "components": [ { "type": "Gauge" } ] },
                                   { "name": "Level", "children": [ { "template": "Prefabs/Inner" } ] } ] })");
    // Declared before the world, so it is destroyed after it: the scene source given to the world
    // keeps a reference to this object.
    Content content(folder.root());
    World world;
    world.setSceneSource([&](const std::string& name) { return content.loadScene(name); });
    world.loadSceneNow("Boot");
    // Discards what has been logged so far, so that the count below covers the failed load alone.
    Log::take();

    world.loadScene("Broken");
    // The error must not come out of this call or the one before it, as that would end the test;
    // it is expected in the log instead.
    world.frame();

    EXPECT_EQ(world.sceneName(), "Boot");
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(world.objects().size(), 1u);
    EXPECT_EQ(world.objects()[0]->name(), "Camera");
    const auto lines = Log::take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Prefabs/Inner.json: /components/0/armed"), std::string::npos)
        << lines[0];
}

TEST_F(ContentErrorTest, ResourcePathsOutsideTheFolderAreRefused) {
    ContentFolder folder;
    // Most of these paths would reach a real file if they were followed.
    folder.write("Part", kPart);
    // The content folder is Game, so this file is inside it and the other Part, one folder up, is
    // outside.
    folder.write("Game/Prefabs/Part", kPart);
    Content content(folder.root() / "Game");
    // generic_string writes forward slashes on every platform, so this path cannot be refused
    // merely for containing a backslash, which is a case of its own.
    const std::string absolute = (folder.root() / "Part").generic_string();
    // Besides paths that climb out, the list has the empty path, a name that is too long both
    // alone and after a folder, a backslash, and empty parts in the middle and at the end. A file
    // system would commonly take "Prefabs//Part" for the real file, so it has to be refused by its
    // spelling.
    for (const std::string& path :
         {std::string(), std::string("../Part"), kLongName, "Prefabs/" + kLongName,
          std::string("Prefabs/../../Part"), absolute, std::string("Prefabs\\Part"),
          std::string("Prefabs//Part"), std::string("Prefabs/")}) {
        SCOPED_TRACE(path);
        // The unary plus turns each lambda into a plain function pointer. Without it the two would
        // have different types and could not share one braced list.
        for (auto read : {+[](Content&c, const std::string&p) { c.loadTemplate(p); },
                          +[](Content&c, const std::string&p) { c.readJson(p); }}) {
            try {
                read(content, path);
                ADD_FAILURE() << "read";
            } catch (const ContentError& e) {
                // These words show that the path itself was refused. A failure to open the file
                // would also be a ContentError, but with another text.
                EXPECT_NE(std::string(e.what()).find("resource path"), std::string::npos)
                    << e.what();
            }
        }
    }
    // Scenes lie one folder down, in Scenes, so two steps up from there lead to the Part outside
    // Game.
    EXPECT_THROW(content.loadScene("../../Part"), ContentError);
    EXPECT_THROW(content.loadScene(""), ContentError);
    EXPECT_THROW(content.loadScene(kLongName), ContentError);
    // The plain path to the inner file still loads after all the refusals, so the checks above do
    // not pass just because everything is refused.
    EXPECT_NE(content.loadTemplate("Prefabs/Part"), nullptr);
}

}  // namespace
