#pragma once
#include <string>
#include <vector>

namespace cw {

// The sound device as the game sees it: numbered channels, each playing one clip at a time.
// A clip is a slot name ("AlertSound", "Music"), one sound file of the build's assets.
// Volumes run from 0 (silent) to 1 (full).
class Audio {
public:
    virtual ~Audio() = default;
    // A channel of its own for one audio source, kept until released.
    virtual int openChannel() = 0;
    virtual void releaseChannel(int channel) = 0;
    // Starts the clip from its beginning, cutting off whatever the channel played; an empty
    // or unknown clip plays silence.
    virtual void play(int channel, const std::string& clip, float volume, bool loop) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    virtual void stop(int channel) = 0;
};

// Plays nothing and remembers what it was asked to play: the headless game and tests use it.
class SilentAudio : public Audio {
public:
    struct Played {
        int channel;
        std::string clip;
        float volume;
        bool loop;
        friend bool operator==(const Played&, const Played&) = default;
    };

    int openChannel() override;
    void releaseChannel(int channel) override;
    void play(int channel, const std::string& clip, float volume, bool loop) override;
    void setVolume(int channel, float volume) override;
    void stop(int channel) override;

    // Everything played since the last take(), oldest first.
    std::vector<Played> take();
    // The volume a channel has now (0 for an unknown channel).
    float volume(int channel) const;

private:
    std::vector<float> volumes_;
    std::vector<Played> played_;
};

}  // namespace cw
