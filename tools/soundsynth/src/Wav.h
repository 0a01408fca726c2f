#pragma once
#include <filesystem>

#include "Renderer.h"

namespace cw::synth {

// Writes a 16-bit PCM WAV at kSampleRate, creating the folder if needed. The file appears
// whole or not at all: it is written beside the target and renamed into place. Throws
// std::runtime_error when the file cannot be written.
void writeWav(const std::filesystem::path& path, const Audio& audio);

}  // namespace cw::synth
