#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace cw::sdl {

// The sound device through SDL_mixer: each audio source gets a mixer channel of its own, and
// clips are the build's assets/Sounds/<slot>.wav, all loaded at start.
class MixerAudio : public Audio {
public:
    // Null, with one log line saying the game runs silent, when there is no audio device.
    // Throws AssetError naming a sound file that cannot be read.
    static std::unique_ptr<MixerAudio> open(const std::filesystem::path& soundFolder);
    ~MixerAudio() override;

    int openChannel() override;
    void releaseChannel(int channel) override;
    void play(int channel, const std::string& clip, float volume, bool loop) override;
    void setVolume(int channel, float volume) override;
    void stop(int channel) override;

private:
    MixerAudio() = default;
    void loadClips(const std::filesystem::path& folder);

    std::unordered_map<std::string, Mix_Chunk*> clips_;
    std::vector<int> freeChannels_;
    int channels_ = 0;
};

}  // namespace cw::sdl
