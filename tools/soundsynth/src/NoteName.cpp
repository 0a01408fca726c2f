/*
 * Turns a note name into hertz by reading letter, accidental and octave from left to right and
 * counting semitones from A4.
 */
#include "NoteName.h"

#include <charconv>
#include <cmath>

namespace cw::synth {

namespace {

// Semitones above C of the natural notes A..G.
constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};
constexpr int kMidiA4 = 69;
constexpr double kFrequencyA4 = 440.0;

}  // namespace

std::optional<double> noteFrequency(std::string_view name) {
    if (name.empty() || name.front() < 'A' || name.front() > 'G') return std::nullopt;
    int semitone = kLetterSemitones[name.front() - 'A'];
    name.remove_prefix(1);
    if (!name.empty() && (name.front() == '#' || name.front() == 'b')) {
        semitone += name.front() == '#' ? 1 : -1;
        name.remove_prefix(1);
    }
    int octave = 0;
    const char* end = name.data() + name.size();
    auto [rest, error] = std::from_chars(name.data(), end, octave);
    // Comparing rest with end refuses trailing characters, as in "C4x".
    if (name.empty() || error != std::errc() || rest != end || octave < -1 || octave > 9) {
        return std::nullopt;
    }
    // For Bb3 the semitone is 11 - 1 = 10, so midi is 12 * 4 + 10 = 58 and the result about 233
    // Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return kFrequencyA4 * std::pow(2.0, (midi - kMidiA4) / 12.0);
}

}  // namespace cw::synth
