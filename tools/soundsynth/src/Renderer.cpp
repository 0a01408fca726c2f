/*
 * Mixes a clip's voices down to 16-bit samples. render sizes the buffers, lets addVoice add each
 * synthesised voice to the dry mix and, if the clip has an echo, to a second mix called send.
 * addEcho then copies send back into dry, so it has to run after the last voice. Scaling comes at
 * the very end, when the true peak is known.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "VoiceSynth.h"

namespace cw::synth {

namespace {

constexpr double kFullScale = 32767.0;

std::size_t secondsToFrames(double seconds) {
    return static_cast<std::size_t>(std::ceil(seconds * kSampleRate));
}

std::size_t clipFrames(const Clip& clip) {
    if (clip.loopSeconds)
        return static_cast<std::size_t>(std::lround(*clip.loopSeconds * kSampleRate));
    double end = 0.0;
    for (const Voice& voice : clip.voices) end = std::max(end, voice.end());
    if (clip.echo) end += clip.echo->taps * clip.echo->delay;
    // Rounded up, with one frame to spare.
    return secondsToFrames(end) + 1;
}

// Interleaved frames. In a loop a position past the end wraps round to the start, which is
// what lets the last bar's tails ring on into the first.
class Mix {
public:
    Mix(std::size_t frames, int channels, bool loops)
        : frames_(frames), channels_(channels), loops_(loops), samples_(frames * channels) {}

    // Without a loop, frames past the end are dropped. addEcho relies on this, since it shifts the
    // whole send buffer, silent tail included.
    void add(std::size_t frame, int channel, double value) {
        if (loops_) frame %= frames_;
        if (frame < frames_) samples_[frame * channels_ + channel] += value;
    }

    std::size_t frames() const { return frames_; }
    int channels() const { return channels_; }
    double at(std::size_t frame, int channel) const {
        return samples_[frame * channels_ + channel];
    }
    const std::vector<double>& samples() const { return samples_; }

private:
    std::size_t frames_;
    int channels_;
    bool loops_;
    std::vector<double> samples_;
};

// Constant-power panning, so a voice is as loud on the left as in the middle.
std::vector<double> channelGains(double pan, int channels) {
    if (channels == 1) return {1.0};
    // Pan -1..1 maps to an angle of 0..pi/2, so the squares of the two gains add up to 1; in the
    // middle both are about 0.707.
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    return {std::cos(angle), std::sin(angle)};
}

// `send`, when the clip has an echo, collects what each voice feeds it.
void addVoice(const Voice& voice, std::uint64_t seed, Mix& dry, Mix* send) {
    const std::vector<double> samples = synthesiseVoice(voice, kSampleRate, seed);
    const std::vector<double> gains = channelGains(voice.pan, dry.channels());
    const auto first = static_cast<std::size_t>(std::lround(voice.start * kSampleRate));
    for (std::size_t index = 0; index < samples.size(); ++index) {
        for (int channel = 0; channel < dry.channels(); ++channel) {
            const double value = samples[index] * gains[channel];
            dry.add(first + index, channel, value);
            if (send && voice.echo > 0.0) send->add(first + index, channel, value * voice.echo);
        }
    }
}

// Each tap is a quieter, later copy of the send; in stereo the taps bounce from side to side.
void addEcho(const Echo& echo, const Mix& send, Mix& dry) {
    const std::size_t delay = secondsToFrames(echo.delay);
    double gain = 1.0;
    for (int tap = 1; tap <= echo.taps; ++tap) {
        // Taps read send and write only to dry, so they do not feed each other; the falling gain
        // comes from this product. A feedback of 0.4 gives 0.4, 0.16, 0.064.
        gain *= echo.feedback;
        const bool crossed = dry.channels() == 2 && tap % 2 == 1;
        for (std::size_t frame = 0; frame < send.frames(); ++frame) {
            for (int channel = 0; channel < dry.channels(); ++channel) {
                const int target = crossed ? 1 - channel : channel;
                dry.add(frame + tap * delay, target, gain * send.at(frame, channel));
            }
        }
    }
}

// Scales to the loudest sample, so voice gains set only the balance between voices. With peakDb at
// -20 the factor is 0.1 and the peak lands at 3277. Silence throws, as there is no peak to divide
// by.
std::vector<std::int16_t> normalise(const std::vector<double>& samples, double peakDb) {
    double peak = 0.0;
    for (double sample : samples) peak = std::max(peak, std::abs(sample));
    if (peak == 0.0) throw std::runtime_error("the clip is silent: every voice has zero gain");
    const double scale = std::pow(10.0, peakDb / 20.0) * kFullScale / peak;
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [scale](double sample) {
        return static_cast<std::int16_t>(std::clamp(std::lround(sample * scale), -32767l, 32767l));
    });
    return pcm;
}

// The clip's seed fills the upper 32 bits and the index the lower ones, so each voice gets its own
// seed and the same clip gets the same seeds again. Inserting a voice shifts the seeds of those
// after it.
std::uint64_t voiceSeed(std::uint32_t clipSeed, std::size_t voiceIndex) {
    return (std::uint64_t(clipSeed) << 32) ^ voiceIndex;
}

}  // namespace

Audio render(const Clip& clip) {
    const std::size_t frames = clipFrames(clip);
    const bool loops = clip.loopSeconds.has_value();
    Mix dry(frames, clip.channels, loops);
    std::optional<Mix> send;
    if (clip.echo) send.emplace(frames, clip.channels, loops);
    for (std::size_t index = 0; index < clip.voices.size(); ++index) {
        addVoice(clip.voices[index], voiceSeed(clip.seed, index), dry, send ? &*send : nullptr);
    }
    if (clip.echo) addEcho(*clip.echo, *send, dry);
    return {clip.channels, normalise(dry.samples(), clip.peakDb)};
}

}  // namespace cw::synth
