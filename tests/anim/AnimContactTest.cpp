#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "platform/physics/Physics.h"

namespace {

struct Touches : cw::Component {
    static inline std::vector<std::string> heard;
    static void declare(cw::TypeBuilder<Touches>&) {}
    void onTriggerEnter(cw::Collider& other) override {
        heard.push_back(gameObject().name() + "<-" + other.gameObject().name() + "@" +
                        std::to_string(world().time().frameCount));
    }
};

// A clip swings a child with a collider into a block; the contact comes in the next frame's
// physics step, once.
TEST_F(AnimTest, CollidersMovedByAClipMakeContacts) {
    if (!cw::Registry::has<Touches>()) cw::Registry::add<Touches>("TouchesForAnimContactTest");
    Touches::heard.clear();
    cw::Physics physics(world);
    content.write("Animations/Clips/Reach", R"({ "length": 1, "tracks": [
        { "path": "Arm", "property": "localPosition", "keys": [[0, [1, 0]], [1, [3, 0]]] } ] })");
    content.write("Animations/Reach", R"({ "default": "Reach",
        "states": { "Reach": { "clip": "Animations/Clips/Reach", "end": "hold" } } })");
    cw::Animator& a = animated("Animations/Reach");
    cw::GameObject& arm = world.create("Arm", &a.gameObject());
    arm.transform().setLocalPosition({1, 0});
    arm.addComponent<cw::BoxCollider>().size = {0.8f, 0.8f};
    arm.addComponent<Touches>();
    cw::GameObject& block = world.create("Block");
    block.transform().setPosition({3, 0});
    block.addComponent<cw::BoxCollider>().size = {0.8f, 0.8f};
    block.addComponent<Touches>();
    frames(8, 0.25f);  // the arm reaches 2.5 at frame 3, overlapping the block from there on
    EXPECT_EQ(Touches::heard, (std::vector<std::string>{"Arm<-Block@4", "Block<-Arm@4"}));
}

}  // namespace
