/*
 * Loads the fixture files and checks the objects made from them. Content turns a file into a
 * shared template, World::instantiate makes a tree of objects from it, and the helper at() walks
 * that tree by path. The scene test goes through the world's scene source instead. The expected
 * numbers and names repeat what the fixtures under CONTENT_FIXTURES hold, so the two must be
 * changed together.
 */
#include "platform/content/Content.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TestComponents.h"
#include "platform/core/World.h"

using namespace cw;

namespace {

class ContentTest : public ::testing::Test {
protected:
    // Members are constructed before this runs, so the content object already exists; what matters
    // is that the types are registered before the first load.
    void SetUp() override { registerTestComponents(); }

    // The framework builds a new fixture for each test, so no cached template or object carries
    // over from one test to the next.
    Content content{CONTENT_FIXTURES};
    World world;
};

// The path starts below the root and leaves out its name. A path that leads nowhere throws, so the
// test fails with that path in the message instead of dereferencing null.
GameObject& at(GameObject& root, std::string_view path) {
    Transform* found = root.transform().find(path);
    if (!found) throw std::runtime_error("no object at " + std::string(path));
    return found->gameObject();
}

TEST_F(ContentTest, InstanceCarriesTheFileValuesAndKeepsDefaults) {
    GameObject& unit = world.instantiate(*content.loadTemplate("Prefabs/Unit"));

    EXPECT_EQ(unit.name(), "Unit");  // a template's root is named after its file
    EXPECT_EQ(unit.tag(), "Unit");
    EXPECT_EQ(unit.layer(), 9);
    EXPECT_EQ(unit.transform().localRotation(), 90);
    EXPECT_EQ(at(unit, "Holder").transform().localPosition(), Vec3(1, 0));
    EXPECT_FALSE(at(unit, "Holder/Grabber").activeSelf());
    EXPECT_EQ(at(unit, "Holder/Grabber").transform().localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(at(unit, "Marker").transform().localPosition(), Vec3(1, 0, -1));
    EXPECT_EQ(at(unit, "Holder").tag(), "Untagged");

    const Gauge& gauge = *unit.getComponent<Gauge>();
    EXPECT_EQ(gauge.count, 7);
    EXPECT_EQ(gauge.label, "unit");
    EXPECT_EQ(gauge.steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(gauge.tint, Color::bytes(255, 0, 0, 128));
    EXPECT_EQ(gauge.speed, 1.5f);
    EXPECT_EQ(gauge.offset, Vec3(0, 0, 4));
    EXPECT_TRUE(gauge.enabled());

    // This second gauge shows the defaults that the test's name speaks of: a count of 3 and the
    // label "gauge", against 7 and "unit" on the root.
    const Gauge& plain = *at(unit, "Marker").getComponent<Gauge>();
    EXPECT_FALSE(plain.enabled());
    EXPECT_EQ(plain.count, 3);
    EXPECT_EQ(plain.label, "gauge");
    EXPECT_EQ(plain.spawn, nullptr);
}

TEST_F(ContentTest, ReferencesResolveToEachInstancesOwnCopies) {
    const TemplatePtr unit = content.loadTemplate("Prefabs/Unit");
    GameObject& a = world.instantiate(*unit);
    GameObject& b = world.instantiate(*unit);

    // Both copies come from one template, so a reference resolved only once would point both links
    // at the same object and fail for one of them.
    for (GameObject* root : {&a, &b}) {
        GameObject& grabber = at(*root, "Holder/Grabber");
        const Link& link = *root->getComponent<Link>();
        EXPECT_EQ(link.target, &grabber);
        EXPECT_EQ(link.gauge, root->getComponent<Gauge>());
        ASSERT_EQ(link.chain.size(), 2u);
        EXPECT_EQ(link.chain[0], &at(*root, "Holder"));
        // A reference may also name the root that carries it.
        EXPECT_EQ(link.chain[1], root);
        EXPECT_EQ(grabber.getComponent<Link>()->target, root);
    }

    // Changes one copy by a plain value and by growing a vector, to show that neither is shared
    // with the other copy.
    a.getComponent<Gauge>()->count = 1;
    a.getComponent<Gauge>()->steps.push_back(3);
    EXPECT_EQ(b.getComponent<Gauge>()->count, 7);
    EXPECT_EQ(b.getComponent<Gauge>()->steps.size(), 2u);
}

TEST_F(ContentTest, TemplatesAreLoadedOnceAndShared) {
    const TemplatePtr unit = content.loadTemplate("Prefabs/Unit");
    // Compares the pointers, so an equal template read a second time would not pass.
    EXPECT_EQ(content.loadTemplate("Prefabs/Unit"), unit);

    GameObject& board = world.instantiate(*content.loadTemplate("Prefabs/Board"));
    EXPECT_EQ(at(board, "Spawner").getComponent<Gauge>()->spawn, unit);
}

TEST_F(ContentTest, PlacedTemplatesTakeOverrides) {
    GameObject& board = world.instantiate(*content.loadTemplate("Prefabs/Board"));
    GameObject& first = at(board, "First");
    GameObject& second = at(board, "Second");

    // First is placed with a new position only, so the rest must match Unit as it stands in its
    // own file.
    EXPECT_EQ(first.transform().localPosition(), Vec3(0, 3));
    EXPECT_EQ(first.tag(), "Unit");
    EXPECT_EQ(first.getComponent<Gauge>()->count, 7);
    EXPECT_TRUE(first.getComponent<Gauge>()->enabled());
    EXPECT_FALSE(at(first, "Holder/Grabber").activeSelf());

    // Fields the override names change; the rest stay as the template has them.
    const Gauge& gauge = *second.getComponent<Gauge>();
    EXPECT_EQ(gauge.count, 9);
    EXPECT_EQ(gauge.label, "unit");
    EXPECT_FALSE(gauge.enabled());

    // The override renames Holder to Arm. Plain find is used here because at() would throw on the
    // missing name.
    EXPECT_EQ(second.transform().find("Holder"), nullptr);
    GameObject& grabber = at(second, "Arm/Grabber");
    EXPECT_TRUE(grabber.activeSelf());
    EXPECT_EQ(grabber.tag(), "Hand");
    // The override points this link at the sibling placement, while the gauge reference beside it
    // still lands inside Second, even though the path to the grabber has changed.
    EXPECT_EQ(grabber.getComponent<Link>()->target, &first);
    EXPECT_EQ(grabber.getComponent<Link>()->gauge, second.getComponent<Gauge>());

    // The board's own link reaches down into both placements, and the link inside First is
    // untouched by that.
    const Link& link = *board.getComponent<Link>();
    EXPECT_EQ(link.target, &grabber);
    EXPECT_EQ(link.gauge, first.getComponent<Gauge>());
    EXPECT_EQ(first.getComponent<Link>()->target, &at(first, "Holder/Grabber"));
}

TEST_F(ContentTest, SceneWithSeveralRootsResolvesPathsFromTheirNames) {
    // The callback captures the fixture. The world is declared after the content, so it is
    // destroyed first.
    world.setSceneSource([this](const std::string& name) { return content.loadScene(name); });
    world.loadSceneNow("Boot");

    EXPECT_EQ(world.sceneName(), "Boot");
    GameObject* camera = world.findByName("Camera");
    GameObject* level = world.findByName("Level");
    // Fatal, since both pointers are dereferenced below.
    ASSERT_TRUE(camera && level);
    EXPECT_EQ(camera->transform().parent(), nullptr);
    EXPECT_EQ(level->transform().parent(), nullptr);

    GameObject& board = at(*level, "Board");
    EXPECT_EQ(board.transform().localPosition(), Vec3(2, 0));
    // The camera is one root and its target lies under another, which is why the path has to begin
    // with a root's name.
    EXPECT_EQ(camera->getComponent<Link>()->target, &at(board, "Second"));
    EXPECT_EQ(camera->getComponent<Link>()->gauge, at(board, "First").getComponent<Gauge>());
    // References two placements deep still land on this scene's copies.
    EXPECT_EQ(board.getComponent<Link>()->target, &at(board, "Second/Arm/Grabber"));
    GameObject& first = at(board, "First");
    EXPECT_EQ(first.getComponent<Link>()->target, &at(first, "Holder/Grabber"));
}

TEST_F(ContentTest, DataFilesMayCarryComments) {
    // Standard JSON has no comments and nlohmann::json rejects them by default, so the reader has
    // to ask for them to be skipped.
    const nlohmann::json settings = content.readJson("Settings");
    EXPECT_EQ(settings["speed"], 2);
    EXPECT_EQ(settings["names"].size(), 2u);
}

}  // namespace
