#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace cw::synth {

// Times are in seconds, frequencies in hertz, pitch offsets in cents, gains linear.

enum class Wave { Sine, Square, Triangle, Saw, Noise };

enum class Curve { Exponential, Linear };

// Level 0..1 over a note: rises over attack, falls over decay to sustain, holds until the
// note's duration is up, then fades to silence over release.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.05;
};

// A glide from the note's frequency to `to` over its held duration.
struct Sweep {
    double to = 0.0;
    Curve curve = Curve::Exponential;
};

// Two one-pole stages: gentle 12 dB per octave, stable while the cutoff moves.
struct Lowpass {
    double cutoff = 0.0;
    double to = 0.0;  // the cutoff at the end of the note; equal to cutoff when it does not move
};

struct Vibrato {
    double rate = 5.0;
    double depth = 0.0;  // cents, peak deviation
};

// Phase modulation by a sine at ratio × the note's frequency: bells and metallic tones.
struct Fm {
    double ratio = 1.0;
    double index = 0.0;
};

// One sounding note: the unit the renderer works on. Repeats, unison, sequences and
// arpeggios are all expanded into voices when a clip is read.
struct Voice {
    Wave wave = Wave::Sine;
    double start = 0.0;
    double duration = 0.1;     // held time; the release follows it
    double frequency = 440.0;  // for noise: 0 is white noise, otherwise a sample-and-hold rate
    std::optional<Sweep> sweep;
    Envelope envelope;
    double gain = 1.0;
    std::optional<Lowpass> lowpass;
    std::optional<Vibrato> vibrato;
    std::optional<Fm> fm;
    double duty = 0.5;  // the square wave's high fraction
    double pan = 0.0;   // -1 left .. 1 right; ignored in mono
    double echo = 0.0;  // how much of the voice feeds the echo

    double end() const { return start + duration + envelope.release; }
};

// Repeats of what the voices feed it, each `delay` later and `feedback` times quieter,
// alternating sides in stereo.
struct Echo {
    double delay = 0.25;
    double feedback = 0.4;
    int taps = 3;
};

struct Clip {
    int channels = 1;
    double peakDb = -3.0;  // the loudest sample after normalisation, in dB below full scale
    // Set for loops: the clip is exactly this long and whatever sounds past the end wraps
    // round to the start, so the end joins the start without a click.
    std::optional<double> loopSeconds;
    std::optional<Echo> echo;
    std::uint32_t seed = 1;
    std::vector<Voice> voices;
};

}  // namespace cw::synth
