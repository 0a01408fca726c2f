#pragma once
#include <cstdint>
#include <vector>

#include "Clip.h"

namespace cw::synth {

// One voice from its first sample to the end of its release, at `sampleRate`. The envelope
// starts and ends at zero, so a voice never clicks in or out. `noiseSeed` fixes the noise.
std::vector<double> synthesiseVoice(const Voice& voice, int sampleRate, std::uint64_t noiseSeed);

}  // namespace cw::synth
