#pragma once
#include <cstdint>
#include <vector>

#include "Clip.h"

namespace cw::synth {

constexpr int kSampleRate = 44100;

// 16-bit PCM, channels interleaved.
struct Audio {
    int channels = 1;
    std::vector<std::int16_t> samples;
};

// Mixes every voice, adds the echo and scales the loudest sample to the clip's peak. The
// same clip always gives the same samples: noise comes from a generator seeded by the clip's
// seed and the voice's place in the list. Throws std::runtime_error for a silent clip.
Audio render(const Clip& clip);

}  // namespace cw::synth
