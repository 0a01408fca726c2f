/*
 * Assembles a template in code and checks the objects instantiated from it. Each test starts with
 * a template called Level_1 that has a single node, Board. appendNode and appendTemplate add to
 * its node list and return an index, which later calls use as the parent to append under or as the
 * node whose field setField changes. References are checked after World::instantiate, when they
 * have become pointers. The last two tests check that a refused change leaves the template as it
 * was.
 */
#include "platform/content/TemplateAssembly.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TestComponents.h"
#include "platform/content/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"

using namespace cw;

namespace {

class TemplateAssemblyTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestComponents();
        // This path opens the error messages, in the place where a loaded template has its file.
        scene.path = "Level_1";
        TemplateNode board;
        board.name = "Board";
        // Kept as the parent for the appends in the tests.
        boardIndex = appendNode(scene, board);
    }

    GameObject& child(GameObject& root, std::string_view path) {
        Transform* found = root.transform().find(path);
        if (!found) throw std::runtime_error("no object at " + std::string(path));
        return found->gameObject();
    }

    Content content{CONTENT_FIXTURES};
    World world;
    Template scene;
    int boardIndex = -1;
};

TEST_F(TemplateAssemblyTest, AppendedTemplatesKeepTheirReferencesInsideEachCopy) {
    const TemplatePtr unit = content.loadTemplate("Prefabs/Unit");
    // The position and angle replace those of the template's root. The next call leaves them out,
    // so that copy keeps the root's own rotation of 90.
    const int placed = appendTemplate(scene, *unit, boardIndex, Vec3(1, 2), 180);
    appendTemplate(scene, *unit, boardIndex);
    // Both copies now have the path Board/Unit, and the first one appended is found.
    EXPECT_EQ(findNode(scene, "Board/Unit"), placed);

    GameObject& board = world.instantiate(scene);
    const auto& units = board.transform().children();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->localPosition(), Vec3(1, 2));
    EXPECT_EQ(units[0]->localRotation(), 180);
    EXPECT_EQ(units[1]->localRotation(), 90);  // the template's own
    for (Transform* t : units) {
        GameObject& u = t->gameObject();
        // Since the copies share their names, looking a target up by name from the top would give
        // the first copy twice. Each link must stay within its own copy.
        EXPECT_EQ(u.getComponent<Link>()->target, &child(u, "Holder/Grabber"));
        EXPECT_EQ(child(u, "Holder/Grabber").getComponent<Link>()->gauge, u.getComponent<Gauge>());
    }
}

TEST_F(TemplateAssemblyTest, TemplatesWithPlacedTemplatesComposeAgain) {
    const TemplatePtr board = content.loadTemplate("Prefabs/Board");
    appendTemplate(scene, *board, boardIndex);
    // A parent of -1 makes the copy another root, next to the Board from SetUp.
    appendTemplate(scene, *board, -1);

    world.instantiate(scene);
    // Three objects are now called Board, so they are searched for by tag and then filtered. The
    // one from SetUp has no Link and is skipped, which leaves the two copies.
    const auto copies = world.findAllWithTag("Untagged");
    int checked = 0;
    for (GameObject* o : copies) {
        if (o->name() != "Board" || !o->getComponent<Link>()) continue;
        ++checked;
        GameObject& first = child(*o, "First");
        EXPECT_EQ(o->getComponent<Link>()->target, &child(*o, "Second/Arm/Grabber"));
        EXPECT_EQ(first.getComponent<Link>()->target, &child(first, "Holder/Grabber"));
        EXPECT_EQ(child(*o, "Second/Arm/Grabber").getComponent<Link>()->target, &first);
    }
    // Without this count the test would pass even if the loop had matched nothing.
    EXPECT_EQ(checked, 2);
}

TEST_F(TemplateAssemblyTest, SetFieldReadsValuesAsAFileWould) {
    const TemplatePtr unit = content.loadTemplate("Prefabs/Unit");
    const int placed = appendTemplate(scene, *unit, boardIndex);
    setField(scene, placed, "Gauge", "count", 11);
    setField(scene, placed, "Gauge", "count", 12);  // the last word counts
    // A field that holds a template needs the content object to load it through; the result is the
    // same shared pointer as unit.
    setField(scene, placed, "Gauge", "spawn", "Prefabs/Unit", &content);
    // The path starts with a root's name, so "Board" is the root itself and not something below
    // it.
    setField(scene, placed, "Link", "target", "Board");

    GameObject& board = world.instantiate(scene);
    GameObject& u = child(board, "Unit");
    const Gauge& gauge = *u.getComponent<Gauge>();
    EXPECT_EQ(gauge.count, 12);
    EXPECT_EQ(gauge.label, "unit");
    EXPECT_EQ(gauge.spawn, unit);
    EXPECT_EQ(u.getComponent<Link>()->target, &board);
    // Setting the target leaves the other reference of the same component as the template had it.
    EXPECT_EQ(u.getComponent<Link>()->gauge, &gauge);
}

TEST_F(TemplateAssemblyTest, BadFieldValuesAreRefusedAndChangeNothing) {
    const int placed = appendTemplate(scene, *content.loadTemplate("Prefabs/Unit"), boardIndex);
    struct Case {
        int node;
        const char* component;
        const char* field;
        nlohmann::json value;
        std::string message;
    };
    const std::string unit = "Level_1: Board/Unit: ";
    // The empty target is refused with the text about several roots although only Board is there:
    // a template being assembled asks for the root's name even when it has one root.
    const Case cases[] = {
        {placed, "Pusher", "count", 1, unit + "Pusher.count: the node has no Pusher component"},
        {placed, "Gauge", "cuont", 1, unit + "Gauge.cuont: Gauge has no field \"cuont\""},
        {placed, "Gauge", "count", "7", unit + "Gauge.count: expected an integer"},
        {placed, "Link", "target", "Board/Nope", unit + "Link.target: no object \"Board/Nope\""},
        {placed, "Link", "target", "",
         unit + "Link.target: there are several roots here: start the "
                "path with a root's name"},
        {placed, "Gauge", "spawn", "Prefabs/Nope",
         unit + "Gauge.spawn: unknown template \"Prefabs/Nope\""},
        {99, "Gauge", "count", 1, "Level_1: no node 99"},
    };
    const auto fieldsBefore =
        scene.nodes[static_cast<std::size_t>(placed)].components[0].fields.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            // The content is passed for every case, so "Prefabs/Nope" is refused as unknown and
            // not for want of a loader.
            setField(scene, c.node, c.component, c.field, c.value, &content);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // The whole message is compared. One side is a std::string, so this compares text and
            // not pointers.
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // The same value is accepted when the content is passed, as the test above shows; without it
    // the call throws.
    EXPECT_THROW(setField(scene, placed, "Gauge", "spawn", "Prefabs/Unit"), ContentError);
    // A refused value must not be left behind among the component's fields, where it would come up
    // again at instantiation.
    EXPECT_EQ(scene.nodes[static_cast<std::size_t>(placed)].components[0].fields.size(),
              fieldsBefore);
}

TEST_F(TemplateAssemblyTest, AppendingUnderAMissingParentIsRefused) {
    TemplateNode orphan;
    orphan.name = "Orphan";
    // Only index 0 exists, so 5 here and 7 below both lie past the end of the node list.
    orphan.parent = 5;
    EXPECT_THROW(appendNode(scene, orphan), ContentError);
    EXPECT_THROW(appendTemplate(scene, *content.loadTemplate("Prefabs/Unit"), 7), ContentError);
    // A template without nodes has no root to place, so it is refused even under a valid parent.
    EXPECT_THROW(appendTemplate(scene, Template{"Empty", {}}, boardIndex), ContentError);
    // Board alone remains, so none of the refused appends added a node before throwing.
    EXPECT_EQ(scene.nodes.size(), 1u);
}

}  // namespace
