/*
 * Checks that a broken or missing asset ends in an AssetError that names it. Each test starts from
 * a small working asset folder, damages one thing in it, and reads the message that drawing an
 * empty world gives. Sounds are checked by a direct call instead, and the last test compares the
 * full build assets with the small copy.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "platform/backends/sdl/Offscreen.h"
#include "platform/core/World.h"
#include "tests/support/TempFolder.h"

namespace cw::sdl {
namespace {

namespace fs = std::filesystem;

// A copy of the build's assets that a test may break.
class AssetErrorTest : public ::testing::Test {
protected:
    // One sprite and the font are enough for an empty world to draw, which IntactAssetsDraw
    // confirms.
    void SetUp() override {
        fs::create_directories(root / "Sprites");
        fs::create_directories(root / "Fonts");
        const AssetPaths built{CELLWORK_BUILD_ASSETS};
        fs::copy_file(built.sprites() / "pixel.png", root / "Sprites" / "pixel.png");
        fs::copy_file(built.font(), AssetPaths{root}.font());
    }

    // Returns the message of the AssetError that drawing throws, or an empty string when the frame
    // draws. The screen is built outside the try, so an error from its constructor would fail the
    // test instead of being returned.
    std::string drawError() {
        World world;
        Offscreen screen(AssetPaths{root});
        try {
            screen.draw(world);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }

    // Must stay above root, which is initialised from it.
    const TempFolder folder;
    const fs::path root = folder.path();
};

TEST_F(AssetErrorTest, IntactAssetsDraw) {
    EXPECT_EQ(drawError(), "");
}

TEST_F(AssetErrorTest, BrokenSpriteIsNamed) {
    // No object in the world uses this sprite; drawing must report it all the same.
    std::ofstream(root / "Sprites" / "cell.png") << "not a picture";
    EXPECT_NE(drawError().find((root / "Sprites" / "cell.png").string()), std::string::npos);
}

TEST_F(AssetErrorTest, MissingFontIsNamed) {
    fs::remove(AssetPaths{root}.font());
    EXPECT_NE(drawError().find("GameFont.ttf"), std::string::npos);
}

TEST_F(AssetErrorTest, MissingSpriteFolderIsNamed) {
    fs::remove_all(root / "Sprites");
    EXPECT_NE(drawError().find("Sprites"), std::string::npos);
}

TEST_F(AssetErrorTest, MissingSoundIsNamed) {
    const AssetPaths assets{root};
    fs::create_directories(assets.sounds());
    // Four bytes are no playable sound, yet they pass: the check does not need the contents to be
    // complete.
    std::ofstream(assets.sound("Music")) << "RIFF";
    EXPECT_NO_THROW(assets.requireSounds({"Music"}));
    try {
        assets.requireSounds({"Music", "Collect"});
        ADD_FAILURE() << "a missing sound passed";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(assets.sound("Collect").string()), std::string::npos)
            << e.what();
    }
}

// A window draws from the density nearer its size; assets without that one fall back to full.
TEST_F(AssetErrorTest, TheSpriteDensityFollowsTheScreenWidth) {
    const AssetPaths built{CELLWORK_BUILD_ASSETS};
    const AssetPaths copy{root};
    struct Case {
        int width;
        const AssetPaths* assets;
        float pixelsPerUnit;
    };
    // 720 still gets the lower density and 1080 the full one, so the switch lies between them. The
    // copy holds only the sprites SetUp gave it, so 540 gets 160 there instead of 73.
    const Case cases[] = {{540, &built, 73},
                          {1080, &built, 160},
                          {720, &built, 73},
                          {1440, &built, 160},
                          {540, &copy, 160}};
    for (const Case& c : cases)
        EXPECT_EQ(c.assets->spriteDensityFor(c.width).pixelsPerUnit, c.pixelsPerUnit)
            << c.width << " pixels wide, " << c.assets->root;
}

}  // namespace
}  // namespace cw::sdl
