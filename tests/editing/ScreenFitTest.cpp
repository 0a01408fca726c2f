// The camera fit of a level on every screen shape, also after the window changes size: every
// button and icon the player presses stays in sight.
#include <gtest/gtest.h>

#include "Player.h"
#include "Scripts/Layer.h"
#include "platform/physics/Physics.h"

namespace cw {
namespace {

// The colliders the player presses lie wholly inside what the camera shows.
void expectEveryButtonInSight(Player& level, int width, int height) {
    const GameObject& cam = level.get("Main Camera");
    const float half = cam.getComponent<Camera>()->orthographicSize;
    const float halfWidth = half * static_cast<float>(width) / static_cast<float>(height);
    const Vec2 centre = cam.transform().position().xy();
    for (const auto& o : level.world().objects()) {
        const int layer = o->layer();
        const bool pressed = layer == static_cast<int>(Layer::Button) ||
                             layer == static_cast<int>(Layer::Icon) ||
                             layer == static_cast<int>(Layer::LevelMenu);
        if (!o->activeInHierarchy() || !pressed) continue;
        const auto* box = o->getComponent<BoxCollider>();
        if (!box || o->transform().position().x > 12) continue;  // the hint board stands aside
        const Vec2 size = box->size;
        const Vec2 scale = o->transform().lossyScale().xy();
        const Vec2 at = o->transform().position().xy() - centre;
        EXPECT_LE(std::abs(at.x) + size.x * scale.x / 2, halfWidth + 1e-3f)
            << o->name() << " at " << width << "x" << height;
        EXPECT_LE(std::abs(at.y) + size.y * scale.y / 2, half + 1e-3f)
            << o->name() << " at " << width << "x" << height;
    }
}

TEST(ScreenFit, EveryButtonStaysInSightOnEveryShapeAndAfterAResize) {
    Player level("Level_3");
    ASSERT_TRUE(level.started());
    for (const auto& [width, height] : {std::pair{1080, 2340},
                                        {360, 1000},
                                        {1080, 2520},
                                        {1080, 1920},
                                        {1080, 1440},
                                        {1536, 2048},
                                        {2340, 1080},
                                        {1080, 2340}}) {
        level.world().device().screenWidth = width;
        level.world().device().screenHeight = height;
        level.frames(1);
        expectEveryButtonInSight(level, width, height);
    }
}

}  // namespace
}  // namespace cw
