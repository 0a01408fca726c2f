/*
 * Decodes a whole GIF with giflib and paints its frames in order onto one RGB canvas, keeping a
 * copy of the canvas after each. read() opens, decodes, composes and closes, and throws
 * std::runtime_error if the file cannot be opened or decoded. Delays and pictures are added in the
 * same loop, so entry i of both belongs to frame i.
 */
#pragma once
#include <gif_lib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace cw::test {

// A GIF as giflib reads it back: its size, whether it loops, and every frame as it shows
// after the frames before it (RGB, transparent pixels keeping what was there).
struct GifFile {
    int width = 0, height = 0;
    bool loops = false;
    std::vector<int> delays;  // centiseconds
    // Rows run from the top, three bytes a pixel: (x, y) starts at (y * width + x) * 3.
    std::vector<std::vector<std::uint8_t>> shown;

    static GifFile read(const std::filesystem::path& path) {
        int error = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
        if (!gif) throw std::runtime_error("cannot open " + path.string());
        if (DGifSlurp(gif) != GIF_OK) {
            DGifCloseFile(gif, &error);
            throw std::runtime_error("cannot decode " + path.string());
        }
        GifFile out;
        out.width = gif->SWidth;
        out.height = gif->SHeight;
        // Starts black and is carried from frame to frame, so a pixel a frame skips keeps its
        // older colour.
        std::vector<std::uint8_t> canvas(static_cast<std::size_t>(out.width * out.height) * 3);
        for (int f = 0; f < gif->ImageCount; ++f) {
            const SavedImage& image = gif->SavedImages[f];
            for (int e = 0; e < image.ExtensionBlockCount; ++e) {
                const ExtensionBlock& b = image.ExtensionBlocks[e];
                if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                    std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0")
                    out.loops = true;
            }
            GraphicsControlBlock control{};
            // Without a control block giflib gives delay 0 and transparent colour -1, which no
            // index equals.
            DGifSavedExtensionToGCB(gif, f, &control);
            out.delays.push_back(control.DelayTime);
            const GifImageDesc& d = image.ImageDesc;
            // A frame's own colour map goes before the shared one.
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int index = image.RasterBits[y * d.Width + x];
                    if (index == control.TransparentColor) continue;
                    const GifColorType c = map->Colors[index];
                    // A frame may cover part of the canvas: with Left 2, Top 1 and width 10, its
                    // first pixel lands at byte (10 + 2) * 3 = 36.
                    std::uint8_t* p =
                        &canvas[static_cast<std::size_t>((d.Top + y) * out.width + d.Left + x) * 3];
                    p[0] = c.Red;
                    p[1] = c.Green;
                    p[2] = c.Blue;
                }
            out.shown.push_back(canvas);
        }
        DGifCloseFile(gif, &error);
        return out;
    }
};

}  // namespace cw::test
