/*
 * Passes a component's sound calls to the Audio service of its world, which is looked up again on
 * each call. The channel is opened at first need and given back on destruction.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/World.h"

namespace cw {

Audio* AudioSource::device() {
    Audio* audio = world().find<Audio>();
    if (audio && channel_ < 0) channel_ = audio->openChannel();
    return audio;
}

void AudioSource::play() {
    if (Audio* audio = device()) audio->play(channel_, clip, volume, loop);
}

void AudioSource::stop() {
    if (Audio* audio = device()) audio->stop(channel_);
}

void AudioSource::setVolume(float v) {
    // Stored even with no device, so that a later play() starts at this volume.
    volume = v;
    if (Audio* audio = device()) audio->setVolume(channel_, v);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    // Without a channel there is nothing to give back.
    if (channel_ < 0) return;
    if (Audio* audio = world().find<Audio>()) audio->releaseChannel(channel_);
    channel_ = -1;
}

void registerAudioComponents() {
    if (!Registry::has<AudioSource>()) Registry::add<AudioSource>("AudioSource");
}

}  // namespace cw
