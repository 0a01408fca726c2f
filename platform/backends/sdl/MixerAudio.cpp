/*
 * Plays clips through SDL_mixer. Opening starts the audio subsystem and loads the whole sound
 * folder into a table keyed by clip name; the destructor undoes this in reverse. Channel numbers
 * are mixer channels, and released ones are handed out again before the mixer is asked for more.
 */
#include "platform/backends/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/sdl/Assets.h"
#include "platform/core/Log.h"

namespace cw::sdl {

namespace {

int mixerVolume(float volume) {
    // 0.5 becomes 64 of the mixer's 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(const std::filesystem::path& soundFolder) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The error text is read before the subsystem is shut down, as that could replace it.
        Log::write(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    // If loading throws, the unique_ptr runs the destructor, which frees the clips loaded so far
    // and closes the device.
    audio->loadClips(soundFolder);
    return audio;
}

MixerAudio::~MixerAudio() {
    // Playback stops first, since a playing channel still reads its chunk.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::loadClips(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw AssetError("sound folder " + folder.string() + " is missing; build the project");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") continue;
        Mix_Chunk* chunk = Mix_LoadWAV(entry.path().c_str());
        if (!chunk)
            throw AssetError("broken sound " + entry.path().string() + ": " + Mix_GetError());
        // "Music.wav" is stored as "Music", the name play() looks up.
        clips_[entry.path().stem().string()] = chunk;
    }
}

int MixerAudio::openChannel() {
    if (!freeChannels_.empty()) {
        const int channel = freeChannels_.back();
        freeChannels_.pop_back();
        return channel;
    }
    // With no free channel, numbers 0 to channels_ - 1 are all taken, so the total grows by one
    // and the last is new.
    Mix_AllocateChannels(++channels_);
    return channels_ - 1;
}

void MixerAudio::releaseChannel(int channel) {
    Mix_HaltChannel(channel);
    freeChannels_.push_back(channel);
}

void MixerAudio::play(int channel, const std::string& clip, float volume, bool loop) {
    // Halting before the lookup lets an unknown clip still cut off the old sound.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixerVolume(volume));
    auto it = clips_.find(clip);
    if (it == clips_.end()) return;  // silence, as for a source with no clip
    Mix_PlayChannel(channel, it->second, loop ? -1 : 0);
}

void MixerAudio::setVolume(int channel, float volume) {
    Mix_Volume(channel, mixerVolume(volume));
}

void MixerAudio::stop(int channel) {
    Mix_HaltChannel(channel);
}

}  // namespace cw::sdl
