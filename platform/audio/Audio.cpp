#include "platform/audio/Audio.h"

#include <algorithm>

namespace cw {

int SilentAudio::openChannel() {
    // The new entry's index is the channel number: 0, then 1, and so on. Releasing frees nothing,
    // so numbers are not reused.
    volumes_.push_back(1);
    return static_cast<int>(volumes_.size()) - 1;
}

void SilentAudio::releaseChannel(int) {}

void SilentAudio::play(int channel, const std::string& clip, float volume, bool loop) {
    setVolume(channel, volume);
    // The log keeps the volume as asked: 1.5 is logged as 1.5, while volume() reports 1.
    played_.push_back({channel, clip, volume, loop});
}

void SilentAudio::setVolume(int channel, float volume) {
    if (channel >= 0 && channel < static_cast<int>(volumes_.size()))
        volumes_[static_cast<std::size_t>(channel)] = std::clamp(volume, 0.f, 1.f);
}

void SilentAudio::stop(int) {}

std::vector<SilentAudio::Played> SilentAudio::take() {
    std::vector<Played> out;
    out.swap(played_);
    return out;
}

float SilentAudio::volume(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(volumes_.size())) return 0;
    return volumes_[static_cast<std::size_t>(channel)];
}

}  // namespace cw
