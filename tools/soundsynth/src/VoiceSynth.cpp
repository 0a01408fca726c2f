#include "VoiceSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cw::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// SplitMix64: small, fast and the same on every platform, which keeps builds reproducible.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) * 0x1.0p-52 - 1.0;
    }

private:
    std::uint64_t state_;
};

double wrap(double phase) {
    return phase - std::floor(phase);
}

// Rounds off the corner of a step at phase 0 so that saw and square waves do not alias.
double polyBlep(double phase, double step) {
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// One period of a pitched wave over phase [0, 1), with no DC offset.
double oscillator(Wave wave, double phase, double step, double duty) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(wrap(phase + 0.25) - 0.5);
        case Wave::Saw:
            return 2.0 * phase - 1.0 - polyBlep(phase, step);
        case Wave::Square:
            return (phase < duty ? 1.0 : -1.0) + polyBlep(phase, step) -
                   polyBlep(wrap(phase - duty), step) - (2.0 * duty - 1.0);
        case Wave::Noise:
            break;
    }
    return 0.0;
}

// Moves from `from` to `to` over the held part of a note, then stays at `to`.
double glide(double from, double to, Curve curve, double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    return curve == Curve::Exponential ? from * std::pow(to / from, progress)
                                       : from + (to - from) * progress;
}

double heldLevel(const Envelope& envelope, double time) {
    if (time < envelope.attack) return time / envelope.attack;
    time -= envelope.attack;
    if (time >= envelope.decay) return envelope.sustain;
    const double fall = 1.0 - time / envelope.decay;
    return envelope.sustain + (1.0 - envelope.sustain) * fall * fall;
}

double envelopeLevel(const Voice& voice, double time) {
    if (time < voice.duration) return heldLevel(voice.envelope, time);
    const double fall = 1.0 - (time - voice.duration) / voice.envelope.release;
    return fall <= 0.0 ? 0.0 : heldLevel(voice.envelope, voice.duration) * fall * fall;
}

// Two one-pole stages: soft, and stable however fast the cutoff moves.
class LowpassFilter {
public:
    double process(double input, double cutoff, int sampleRate) {
        const double coefficient = 1.0 - std::exp(-kTwoPi * cutoff / sampleRate);
        first_ += coefficient * (input - first_);
        second_ += coefficient * (first_ - second_);
        return second_;
    }

private:
    double first_ = 0.0;
    double second_ = 0.0;
};

// The wave before envelope and filter: advances its own phases one sample at a time.
class Oscillator {
public:
    Oscillator(const Voice& voice, int sampleRate, std::uint64_t noiseSeed)
        : voice_(voice), sampleRate_(sampleRate), noise_(noiseSeed), held_(noise_.next()) {}

    double next(double time) {
        double frequency = voice_.frequency;
        if (voice_.sweep) {
            frequency =
                glide(frequency, voice_.sweep->to, voice_.sweep->curve, time / voice_.duration);
        }
        if (voice_.vibrato) {
            frequency *= std::exp2(voice_.vibrato->depth / 1200.0 *
                                   std::sin(kTwoPi * voice_.vibrato->rate * time));
        }
        const double step = frequency / sampleRate_;
        const double value = voice_.wave == Wave::Noise ? noise(step) : pitched(step);
        phase_ += step;
        if (voice_.fm) modulatorPhase_ = wrap(modulatorPhase_ + step * voice_.fm->ratio);
        return value;
    }

private:
    double pitched(double step) {
        phase_ = wrap(phase_);
        double phase = phase_;
        if (voice_.fm) {
            phase = wrap(phase + voice_.fm->index * std::sin(kTwoPi * modulatorPhase_) / kTwoPi);
        }
        return oscillator(voice_.wave, phase, step, voice_.duty);
    }

    // White noise, or with a frequency a new random level at that rate: a grainy buzz.
    double noise(double step) {
        if (step == 0.0) return noise_.next();
        if (phase_ >= 1.0) {
            phase_ = wrap(phase_);
            held_ = noise_.next();
        }
        return held_;
    }

    const Voice& voice_;
    int sampleRate_;
    NoiseSource noise_;
    double held_;
    double phase_ = 0.0;
    double modulatorPhase_ = 0.0;
};

}  // namespace

std::vector<double> synthesiseVoice(const Voice& voice, int sampleRate, std::uint64_t noiseSeed) {
    const auto length =
        static_cast<std::size_t>(std::ceil((voice.duration + voice.envelope.release) * sampleRate));
    std::vector<double> samples(length);
    Oscillator oscillator(voice, sampleRate, noiseSeed);
    LowpassFilter filter;
    for (std::size_t index = 0; index < length; ++index) {
        const double time = double(index) / sampleRate;
        double value = oscillator.next(time);
        if (voice.lowpass) {
            const double cutoff = glide(voice.lowpass->cutoff, voice.lowpass->to,
                                        Curve::Exponential, time / voice.duration);
            value = filter.process(value, cutoff, sampleRate);
        }
        samples[index] = value * envelopeLevel(voice, time) * voice.gain;
    }
    return samples;
}

}  // namespace cw::synth
