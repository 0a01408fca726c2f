#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

// Plays every sound the game raises on the bus and applies the two volume settings. It needs
// four audio sources on its own object: two for effects in turn, one for music, one for alerts.
// Clip fields hold sound slot names; an empty one plays silence.
class SoundManager : public Component {
public:
    std::string AlertSound, TutorSound, levelComplete, RP_button, Rotate_button, ArrowClick,
        DeleteMod, Confirm, Play, ResetSim, PauseSim, DragMod, DropMod, Select, BrowseMenu,
        MainMenu, NodeClose, CloseWindow, Transition, Search, Hint, Collect, Generate, ModSound1,
        ModSound2, ModSound3, ModSound4, ModSound5, ModSound6, ModSound7, ModSound8;
    Ref<AudioSource> audio1, audio2, audio3, audio4;
    Ref<AudioSource> CurrentAudioSource;
    int aSwitcher = 0;

    static void declare(TypeBuilder<SoundManager>& t);

    // Every clip it can play, each once: its slots' and its own object's audio sources'.
    std::vector<std::string> clips() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void PlaySound(const std::string& str);
    void SoundVolumeChange(int v);
    void MusicVolumeChange(int v);
    void aSwitch();
};

}  // namespace cw
