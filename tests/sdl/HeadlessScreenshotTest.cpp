/*
 * Runs the headless driver on short scripts and checks the screenshots it writes. The script goes
 * in as a stream, and the exit status and error text come back for the tests to judge. One test
 * loads the picture again to check its size and colours; the other asks for a path that cannot be
 * written.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "app/HeadlessDriver.h"
#include "platform/backends/sdl/Offscreen.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string err;
};

// Normal output is dropped; failures are told by the status and the error stream.
Outcome headless(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = runHeadless({"--scene", "Level_3", "--screen", "540x1170"}, in, out, err,
                                   sdl::Offscreen::screenshot);
    return {status, err.str()};
}

TEST(HeadlessScreenshotTest, DrawsTheLevelAtTheScreenSizeWithNoDisplay) {
    const TempFolder folder;
    const fs::path file = folder.path() / "shot.png";
    const Outcome run = headless("frames 2\nscreenshot " + file.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The deleter frees the surface even when a later assertion leaves the test early.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(IMG_Load(file.c_str()),
                                                                  SDL_FreeSurface);
    ASSERT_TRUE(shot) << IMG_GetError();
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 1170);
    // The board and its parts, not one flat colour: many distinct colours down the middle.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_TRUE(rgb);
    std::set<Uint32> colours;
    // Pitch is in bytes and may include padding, so pitch / 4 gives the row length in 32-bit
    // pixels. Every third row of 1170 gives 390 samples from the middle column.
    for (int y = 0; y < rgb->h; y += 3)
        colours.insert(static_cast<const Uint32*>(rgb->pixels)[y * (rgb->pitch / 4) + rgb->w / 2]);
    SDL_FreeSurface(rgb);
    EXPECT_GT(colours.size(), 10u);
    fs::remove(file);
}

TEST(HeadlessScreenshotTest, UnwritableFileIsNamedAndEndsTheRun) {
    const Outcome run = headless("screenshot /no/such/folder/shot.png\nframes 1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("/no/such/folder/shot.png"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace cw
