#pragma once
#include <optional>
#include <string_view>

namespace cw::synth {

// The frequency of a note written as letter, optional sharp '#' or flat 'b', and octave
// ("A4" = 440 Hz, "C#5", "Bb2", "C-1"), in equal temperament. None for anything else.
std::optional<double> noteFrequency(std::string_view name);

}  // namespace cw::synth
