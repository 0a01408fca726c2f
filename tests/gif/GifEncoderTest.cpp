// The GIF encoder, read back with giflib: the frames come back as given, in order, with their
// times, looping; a file that cannot be written is refused naming it.
#include "platform/gif/GifEncoder.h"

#include <gtest/gtest.h>

#include "tests/support/GifFile.h"
#include "tests/support/TempFolder.h"

namespace cw {
namespace {

constexpr int kWidth = 40, kHeight = 30;

// A dark background with a light square at (x, y), and a stripe of many colours along the
// top, more than one palette can hold exactly, so quantising shows.
std::vector<std::uint8_t> picture(int squareX, int squareY) {
    std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * kWidth + x) * 4];
            const bool square = x >= squareX && x < squareX + 6 && y >= squareY && y < squareY + 6;
            p[0] = square ? 240 : 26;
            p[1] = square ? 200 : 33;
            p[2] = square ? 60 : 38;
            if (y < 2) {
                p[0] = static_cast<std::uint8_t>(x * 6);
                p[1] = static_cast<std::uint8_t>(255 - x * 6);
            }
            p[3] = 255;
        }
    return rgba;
}

std::vector<std::uint8_t> rgb(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < rgba.size(); i += 4) out.insert(out.end(), &rgba[i], &rgba[i + 3]);
    return out;
}

// Colours may move a little in quantising, never far.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

TEST(GifEncoder, FramesComeBackInOrderWithTheirTimesAndTheFileLoops) {
    TempFolder folder;
    const std::string file = folder.file("run.gif");
    std::vector<std::vector<std::uint8_t>> given;
    for (int i = 0; i < 6; ++i) given.push_back(picture(2 + 5 * i, 10));
    given.push_back(given.back());  // a frame with nothing new
    {
        GifEncoder gif(file, kWidth, kHeight);
        for (std::size_t i = 0; i < given.size(); ++i) gif.add(given[i], i % 3 == 2 ? 4 : 3);
        EXPECT_EQ(gif.frames(), 7);
        gif.finish();
    }
    const auto back = test::GifFile::read(file);
    EXPECT_EQ(back.width, kWidth);
    EXPECT_EQ(back.height, kHeight);
    EXPECT_TRUE(back.loops);
    EXPECT_EQ(back.delays, (std::vector<int>{3, 3, 4, 3, 3, 4, 3}));
    ASSERT_EQ(back.shown.size(), given.size());
    for (std::size_t i = 0; i < given.size(); ++i)
        EXPECT_LE(largestDifference(back.shown[i], rgb(given[i])), 12) << "frame " << i;
    EXPECT_NE(back.shown.front(), back.shown.back());
}

TEST(GifEncoder, AFileThatCannotBeWrittenIsRefusedNamingIt) {
    TempFolder folder;
    const std::string file = folder.file("no/such/folder/run.gif");
    try {
        GifEncoder gif(file, kWidth, kHeight);
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_THROW(GifEncoder(folder.file("a.gif"), 0, kHeight), std::runtime_error);
}

}  // namespace
}  // namespace cw
