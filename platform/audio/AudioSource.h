#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

class Audio;

// One voice of the game's sound: plays its clip from the start on a channel of its own.
// With no Audio service in the world it stays silent.
class AudioSource : public Component {
public:
    std::string clip;  // slot name of a sound file; empty is silence
    float volume = 1;  // 0 to 1
    bool loop = false;
    bool playOnAwake = false;

    static void declare(TypeBuilder<AudioSource>& t) {
        t.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake);
    }

    // Starts the clip from its beginning, cutting off what this source was playing.
    void play();
    void stop();
    // Takes effect at once, on a clip already playing too.
    void setVolume(float v);
    // The device channel, taken on first use; -1 while the source has none.
    int channel() const { return channel_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    Audio* device();

    int channel_ = -1;
};

void registerAudioComponents();

}  // namespace cw
