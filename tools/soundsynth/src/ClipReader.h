#pragma once
#include <string_view>

#include "Clip.h"

namespace cw::synth {

// Reads a parameter file (JSON, comments allowed) into a clip ready to render: either an
// effect, a list of voices, or ("type": "music") a loop of tracks played from note sequences.
// Unknown keys, wrong types and out-of-range values throw ParamError naming the JSON path.
Clip readClip(std::string_view text);

}  // namespace cw::synth
