/*
 * Builds the complete WAV in memory, a 44-byte header followed by the samples, and only then
 * touches the disk. writeWav puts the bytes in a ".part" file and renames it over the target as
 * its last step.
 */
#include "Wav.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace cw::synth {

namespace {

// WAV is little-endian whatever the machine: write byte by byte.
void put(std::string& bytes, std::uint32_t value, int size) {
    // Lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    for (int byte = 0; byte < size; ++byte) bytes.push_back(char((value >> (8 * byte)) & 0xFF));
}

std::string encode(const Audio& audio) {
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = std::uint32_t(audio.samples.size() * kBytesPerSample);
    const auto frameBytes = std::uint32_t(audio.channels * kBytesPerSample);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    put(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(bytes, 16, 4);  // size of the format chunk
    put(bytes, 1, 2);   // PCM
    put(bytes, audio.channels, 2);
    put(bytes, kSampleRate, 4);
    // Bytes per second: 88200 for mono, 176400 for stereo.
    put(bytes, kSampleRate * frameBytes, 4);
    put(bytes, frameBytes, 2);
    put(bytes, 8 * kBytesPerSample, 2);
    bytes += "data";
    put(bytes, dataBytes, 4);
    for (std::int16_t sample : audio.samples) put(bytes, std::uint16_t(sample), 2);
    return bytes;
}

}  // namespace

void writeWav(const std::filesystem::path& path, const Audio& audio) {
    std::error_code ignored;
    // A failure here is ignored because opening the file below then fails and is reported.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    std::filesystem::path partial = path;
    partial += ".part";
    const std::string bytes = encode(audio);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing first brings out errors still held in the buffer; a failed open ends here too.
        if (!out.flush()) {
            std::filesystem::remove(partial, ignored);
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("cannot write " + path.string() + ": " + error.message());
    }
}

}  // namespace cw::synth
