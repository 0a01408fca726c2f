/*
 * Turns sound names raised on the event bus into clips played on the audio sources of its own
 * object. On waking it fills in missing volume settings, binds the sources and applies both
 * volumes; while enabled it listens to the bus. A played sound goes to the current source, after
 * which the other effects source becomes current, so the next effect does not cut off the one
 * before. The stored settings are read only on waking; later changes arrive as events carrying a
 * step.
 */
#include "Scripts/SoundManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "Scripts/EventManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

constexpr int kDefaultStep = 5;
constexpr const char* kSoundKey = "SoundVolume_n";
constexpr const char* kMusicKey = "MusicVolume_n";

struct SoundName {
    std::string_view name;
    // A pointer to the member, not a clip name: the clip is read from the manager when the sound
    // is played, so values loaded from content are used.
    std::string SoundManager::*clip;
    bool alert;  // plays on the alert source
};

// Every sound name the game raises, with the clip it plays and whether it takes the alert source.
const std::array<SoundName, 30> kSounds{{
    {"LevelComplete", &SoundManager::levelComplete, true},
    {"Transition", &SoundManager::Transition, false},
    {"ArrowClick", &SoundManager::ArrowClick, false},
    {"HintSearch", &SoundManager::Search, false},
    {"HintFX", &SoundManager::Hint, false},
    {"PauseSim", &SoundManager::PauseSim, false},
    {"RotateButton", &SoundManager::Rotate_button, false},
    {"CounterButton", &SoundManager::ArrowClick, false},
    {"RPButton", &SoundManager::RP_button, false},
    {"Drag", &SoundManager::DragMod, false},
    {"Drop", &SoundManager::DropMod, false},
    {"Select", &SoundManager::Select, false},
    {"MenuOpen", &SoundManager::MainMenu, false},
    {"MenuClose", &SoundManager::CloseWindow, false},
    {"PlayMenuOpen", &SoundManager::BrowseMenu, false},
    {"AlertSound", &SoundManager::AlertSound, true},
    {"Reset", &SoundManager::ResetSim, false},
    {"Delete", &SoundManager::DeleteMod, false},
    {"Play", &SoundManager::Play, false},
    {"StepPlay", &SoundManager::PauseSim, false},
    {"Collect", &SoundManager::Collect, false},
    {"Generate", &SoundManager::Generate, false},
    {"ModSound1", &SoundManager::ModSound1, false},
    {"ModSound2", &SoundManager::ModSound2, false},
    {"ModSound3", &SoundManager::ModSound3, false},
    {"ModSound4", &SoundManager::ModSound4, false},
    {"ModSound5", &SoundManager::ModSound5, false},
    {"ModSound6", &SoundManager::ModSound6, false},
    {"ModSound7", &SoundManager::ModSound7, false},
    {"ModSound8", &SoundManager::ModSound8, false},
}};

// One table serves both declare and clips. A new clip field needs a row here, or content cannot
// set it and clips does not report it.
struct ClipSlot {
    const char* name;
    std::string SoundManager::*clip;
};

// Every clip field, by the name content files give it.
const ClipSlot kClipSlots[] = {
    {"AlertSound", &SoundManager::AlertSound},
    {"TutorSound", &SoundManager::TutorSound},
    {"levelComplete", &SoundManager::levelComplete},
    {"RP_button", &SoundManager::RP_button},
    {"Rotate_button", &SoundManager::Rotate_button},
    {"ArrowClick", &SoundManager::ArrowClick},
    {"DeleteMod", &SoundManager::DeleteMod},
    {"Confirm", &SoundManager::Confirm},
    {"Play", &SoundManager::Play},
    {"ResetSim", &SoundManager::ResetSim},
    {"PauseSim", &SoundManager::PauseSim},
    {"DragMod", &SoundManager::DragMod},
    {"DropMod", &SoundManager::DropMod},
    {"Select", &SoundManager::Select},
    {"BrowseMenu", &SoundManager::BrowseMenu},
    {"MainMenu", &SoundManager::MainMenu},
    {"NodeClose", &SoundManager::NodeClose},
    {"CloseWindow", &SoundManager::CloseWindow},
    {"Transition", &SoundManager::Transition},
    {"Search", &SoundManager::Search},
    {"Hint", &SoundManager::Hint},
    {"Collect", &SoundManager::Collect},
    {"Generate", &SoundManager::Generate},
    {"ModSound1", &SoundManager::ModSound1},
    {"ModSound2", &SoundManager::ModSound2},
    {"ModSound3", &SoundManager::ModSound3},
    {"ModSound4", &SoundManager::ModSound4},
    {"ModSound5", &SoundManager::ModSound5},
    {"ModSound6", &SoundManager::ModSound6},
    {"ModSound7", &SoundManager::ModSound7},
    {"ModSound8", &SoundManager::ModSound8},
};

// Turns a setting step into a source volume: step 0 gives 0, step 5 gives 0.5 and step 10 gives 1.
float stepVolume(int step) {
    return static_cast<float>(step) * 0.1f;
}

// Writes the shortest text that reads back as the same float, so step 5 is logged as 0.5 and not
// 0.500000. The 32 characters are enough for any float in this form, and the end pointer is needed
// because to_chars adds no terminating zero.
std::string decimal(float v) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// The reference is empty when the object has too few audio sources; the change is then dropped.
void setVolume(const Ref<AudioSource>& source, float volume) {
    if (source) source->setVolume(volume);
}

}  // namespace

void SoundManager::declare(TypeBuilder<SoundManager>& t) {
    for (const ClipSlot& slot : kClipSlots) t.field(slot.name, slot.clip);
}

// Collects the clips in table order, then those already set on the audio sources. Several fields
// may hold the same clip, so each name is searched for in the list before it is added, and empty
// fields are left out.
std::vector<std::string> SoundManager::clips() const {
    std::vector<std::string> named;
    auto add = [&](const std::string& clip) {
        if (!clip.empty() && std::ranges::find(named, clip) == named.end()) named.push_back(clip);
    };
    for (const ClipSlot& slot : kClipSlots) add(this->*slot.clip);
    for (const AudioSource* source : gameObject().getComponents<AudioSource>()) add(source->clip);
    return named;
}

void SoundManager::awake() {
    Store& store = world().get<Store>();
    // Tests for the key and not its value, so a player's stored 0, which is silence, is kept.
    if (!store.has(kSoundKey)) store.setInt(kSoundKey, kDefaultStep);
    if (!store.has(kMusicKey)) store.setInt(kMusicKey, kDefaultStep);

    const auto sources = gameObject().getComponents<AudioSource>();
    // Too few sources are only logged. The loop below binds those that exist and the other
    // references stay empty, which is why they are tested before use.
    if (sources.size() < 4)
        Log::write("SoundManager on " + gameObject().name() + " needs four audio sources, has " +
                   std::to_string(sources.size()));
    // The order of the audio source components decides their roles: the first two take effects,
    // the third music, the fourth alerts. Reordering them on the object swaps those roles.
    Ref<AudioSource>* slots[] = {&audio1, &audio2, &audio3, &audio4};
    for (std::size_t i = 0; i < 4 && i < sources.size(); ++i) *slots[i] = sources[i];

    CurrentAudioSource = audio1;
    // Called directly with the stored steps, and only after the sources are bound, since a volume
    // set on an empty reference is lost.
    MusicVolumeChange(store.getInt(kMusicKey, kDefaultStep));
    SoundVolumeChange(store.getInt(kSoundKey, kDefaultStep));
}

void SoundManager::onEnable() {
    EventManager::onPlaySound.subscribe<&SoundManager::PlaySound>(this);
    EventManager::onSoundVolumeChange.subscribe<&SoundManager::SoundVolumeChange>(this);
    EventManager::onMusicVolumeChange.subscribe<&SoundManager::MusicVolumeChange>(this);
}

void SoundManager::onDisable() {
    // Takes back each subscription made in onEnable, with the same method and object, so the bus
    // no longer calls a disabled manager.
    EventManager::onPlaySound.unsubscribe<&SoundManager::PlaySound>(this);
    EventManager::onSoundVolumeChange.unsubscribe<&SoundManager::SoundVolumeChange>(this);
    EventManager::onMusicVolumeChange.unsubscribe<&SoundManager::MusicVolumeChange>(this);
}

// Looks the name up in the table, loads its clip into the current source and plays it. A name not
// in the table leaves the clip as it was.
void SoundManager::PlaySound(const std::string& str) {
    for (const SoundName& sound : kSounds) {
        if (sound.name != str) continue;
        // The alert source is borrowed for this one sound; aSwitch below puts an effects source
        // back.
        if (sound.alert) CurrentAudioSource = audio4;
        if (CurrentAudioSource) CurrentAudioSource->clip = this->*sound.clip;
        break;
    }
    if (CurrentAudioSource) CurrentAudioSource->play();
    aSwitch();
}

// Covers both effects sources and the alert source; the music source, audio3, follows its own
// setting.
void SoundManager::SoundVolumeChange(int v) {
    const float volume = stepVolume(v);
    setVolume(audio1, volume);
    setVolume(audio2, volume);
    setVolume(audio4, volume);
    Log::write("SoundVol = " + decimal(volume));
}

void SoundManager::MusicVolumeChange(int v) {
    setVolume(audio3, stepVolume(v));
}

// Keeps the rule that 0 goes with audio1 and 1 with audio2 for the next sound. The number is
// needed because CurrentAudioSource may be the alert source at this point. From 0, an effect plays
// on audio1 and sets 1; an alert then plays on audio4 and sets 0, so the next effect uses audio1.
void SoundManager::aSwitch() {
    if (aSwitcher != 0) {
        aSwitcher = 0;
        CurrentAudioSource = audio1;
    } else {
        aSwitcher = 1;
        CurrentAudioSource = audio2;
    }
}

}  // namespace cw
