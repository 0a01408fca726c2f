/*
 * Raises sound and volume events on the EventManager and checks which of four AudioSources plays
 * which clip, and how loud. SilentAudio stands in for the sound device and records each play, so
 * the tests compare lists instead of listening. The fixture provides the store and the audio
 * service before build() or a template creates the manager, which reads its stored volumes as it
 * starts. Clip names, alternation between sources and stored volume steps are checked through the
 * same events the game uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/EventManager.h"
#include "Scripts/Game.h"
#include "Scripts/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/backends/sdl/Assets.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace cw {
namespace {

// A sound manager on an object with four sources, each clip field named after itself.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioComponents();
        registerGameComponents();
        world.provide<Store>(*store);
        world.provide<Audio>(audio);
        Log::take();
    }

    SoundManager& build() {
        GameObject& o = world.create("Sound");
        // The sources are added in order, so index 0 here is the one played() reports as 1, and
        // index 2 is the music source.
        for (auto*& s : sources) s = &o.addComponent<AudioSource>();
        // Clips are set as the scene would, before the manager wakes.
        o.setActive(false);
        manager = &o.addComponent<SoundManager>();
        manager->AlertSound = "AlertSound";
        manager->levelComplete = "levelComplete";
        manager->ArrowClick = "ArrowClick";
        manager->PauseSim = "PauseSim";
        manager->Select = "Select";
        manager->DragMod = "DragMod";
        o.setActive(true);
        return *manager;
    }

    // The source index (1 to 4) and clip of each sound played since the last call.
    std::vector<std::pair<int, std::string>> played() {
        // Taking the plays also empties the record, so each call reports only what is new. A play
        // on a channel that belongs to none of the four sources is left out of the result.
        std::vector<std::pair<int, std::string>> out;
        for (const auto& p : audio.take())
            for (int i = 0; i < 4; ++i)
                if (sources[i]->channel() == p.channel) out.emplace_back(i + 1, p.clip);
        return out;
    }

    using Played = std::vector<std::pair<int, std::string>>;
    std::unique_ptr<Store> store = openStore(":memory:");
    SilentAudio audio;
    // Declared after the store and the audio, so it is destroyed before them and its teardown can
    // still reach both.
    World world;
    AudioSource* sources[4] = {};
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, FirstStartStoresDefaultStepsAndPlaysAtHalfVolume) {
    build();
    // The fallback of -1 would show a missing key, so this proves that the default was really
    // written. Step 5 of 10 is volume 0.5.
    EXPECT_EQ(store->getInt("SoundVolume_n", -1), 5);
    EXPECT_EQ(store->getInt("MusicVolume_n", -1), 5);
    for (AudioSource* s : sources) EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_EQ(Log::take(), std::vector<std::string>{"SoundVol = 0.5"});
}

TEST_F(SoundManagerTest, StoredStepsAreAppliedAndKept) {
    store->setInt("SoundVolume_n", 3);
    store->setInt("MusicVolume_n", 10);
    build();
    EXPECT_EQ(store->getInt("SoundVolume_n"), 3);
    // Step 3 gives 0.3 on the three effect sources, and music step 10 gives the full 1.0 on the
    // third source, so the two settings are seen not to mix.
    EXPECT_FLOAT_EQ(sources[0]->volume, 0.3f);
    EXPECT_FLOAT_EQ(sources[1]->volume, 0.3f);
    EXPECT_FLOAT_EQ(sources[3]->volume, 0.3f);
    EXPECT_FLOAT_EQ(sources[2]->volume, 1.0f);
}

TEST_F(SoundManagerTest, EffectsAlternateAndAlertsTakeTheFourthSource) {
    build();
    // An alert plays on source 4 but still uses up a turn of the alternation. The first case ends
    // on source 1, so Drag takes 2, AlertSound passes over the turn of 1, and the next Drag is on
    // 2 again. LevelComplete likewise skips 1, so StepPlay starts on 2.
    const std::vector<std::pair<std::vector<std::string>, Played>> cases = {
        {{"Select", "Select", "Select"}, {{1, "Select"}, {2, "Select"}, {1, "Select"}}},
        {{"Drag", "AlertSound", "Drag"}, {{2, "DragMod"}, {4, "AlertSound"}, {2, "DragMod"}}},
        {{"LevelComplete"}, {{4, "levelComplete"}}},
        {{"StepPlay", "CounterButton"}, {{2, "PauseSim"}, {1, "ArrowClick"}}},
    };
    // Each case goes on from the alternation the one before left.
    for (const auto& [names, expected] : cases) {
        for (const auto& name : names) EventManager::onPlaySound.raise(name);
        EXPECT_EQ(played(), expected) << names.front();
    }
}

TEST_F(SoundManagerTest, UnknownNameReplaysTheLastClipOfThatSourceAndAdvances) {
    build();
    EventManager::onPlaySound.raise("Select");      // audio1
    EventManager::onPlaySound.raise("ArrowClick");  // audio2
    // The name matches no clip, so source 1 repeats Select, and the second such call moves on to
    // source 2 and repeats ArrowClick.
    EventManager::onPlaySound.raise("NoSuchSound");
    EventManager::onPlaySound.raise("NoSuchSound");
    EXPECT_EQ(played(),
              (Played{{1, "Select"}, {2, "ArrowClick"}, {1, "Select"}, {2, "ArrowClick"}}));
}

TEST_F(SoundManagerTest, VolumeStepsReachOnlyTheirSources) {
    build();
    EventManager::onSoundVolumeChange.raise(0);
    EXPECT_FLOAT_EQ(sources[0]->volume, 0);
    EXPECT_FLOAT_EQ(sources[1]->volume, 0);
    EXPECT_FLOAT_EQ(sources[3]->volume, 0);
    EXPECT_FLOAT_EQ(sources[2]->volume, 0.5f);
    EventManager::onMusicVolumeChange.raise(0);
    EXPECT_FLOAT_EQ(sources[2]->volume, 0);
    EventManager::onSoundVolumeChange.raise(7);
    // Read from the audio service rather than the source's field, to show that the new volume
    // reached the channel.
    EXPECT_FLOAT_EQ(audio.volume(sources[0]->channel()), 0.7f);
    EXPECT_EQ(Log::take().back(), "SoundVol = 0.7");
    EXPECT_EQ(store->getInt("SoundVolume_n"), 5);  // the menu stores steps, not the manager
}

TEST_F(SoundManagerTest, SwitchedOffItHearsNothing) {
    SoundManager& m = build();
    m.setEnabled(false);
    EventManager::onPlaySound.raise("Select");
    EventManager::onSoundVolumeChange.raise(1);
    EXPECT_TRUE(played().empty());
    EXPECT_FLOAT_EQ(sources[0]->volume, 0.5f);
    m.setEnabled(true);
    EventManager::onPlaySound.raise("Select");
    // Playing on source 1 shows that the Select raised while the manager was off did not use up a
    // turn.
    EXPECT_EQ(played(), (Played{{1, "Select"}}));
}

TEST_F(SoundManagerTest, DestroyedWithItsSceneItLeavesTheBusEmpty) {
    build().gameObject().destroy();
    world.frame();
    // The events are static and outlive the world, so a listener left behind would be called in
    // later tests on a destroyed manager.
    EXPECT_TRUE(EventManager::onPlaySound.empty());
    EXPECT_TRUE(EventManager::onSoundVolumeChange.empty());
    EXPECT_TRUE(EventManager::onMusicVolumeChange.empty());
}

TEST_F(SoundManagerTest, TheGamesTemplatePlaysMusicAndGivesEverySlotItsSound) {
    Content content(CELLWORK_CONTENT_DIR);
    GameObject& o = world.instantiate(*content.loadTemplate("Prefabs/SoundManager"));
    const auto fromTemplate = o.getComponents<AudioSource>();
    ASSERT_EQ(fromTemplate.size(), 4u);
    // The template brings its own sources, so they replace the fixture's empty pointers; played()
    // needs them to match channels to numbers.
    std::copy(fromTemplate.begin(), fromTemplate.end(), sources);
    // Nothing has been raised yet: the music starts on the third source as soon as the template is
    // instantiated.
    EXPECT_EQ(played(), (Played{{3, "Music"}}));
    EventManager::onPlaySound.raise("HintSearch");
    EventManager::onPlaySound.raise("LevelComplete");
    EXPECT_EQ(played(), (Played{{1, "Search"}, {4, "levelComplete"}}));
}

// The window checks these at start; every one must have been synthesised by the build.
TEST_F(SoundManagerTest, EverySoundTheGamesTemplateNamesWasBuilt) {
    Content content(CELLWORK_CONTENT_DIR);
    GameObject& o = world.instantiate(*content.loadTemplate("Prefabs/SoundManager"));
    const std::vector<std::string> clips = o.getComponent<SoundManager>()->clips();
    EXPECT_EQ(clips.size(), 32u);  // 31 slots of their own names, and the music
    EXPECT_NE(std::ranges::find(clips, "Music"), clips.end());
    EXPECT_NO_THROW(sdl::AssetPaths{CELLWORK_BUILD_ASSETS}.requireSounds(clips));
}

TEST(AudioSourceTest, MusicLoopsFromTheStartWhenEnabled) {
    registerAudioComponents();
    SilentAudio audio;  // outlives the world, whose teardown stops the source
    World world;
    world.provide<Audio>(audio);
    GameObject& o = world.create("Music");
    // The object is switched off while the fields are filled in, so that the clip, loop and volume
    // are already set when activation starts the music.
    o.setActive(false);
    auto& music = o.addComponent<AudioSource>();
    music.clip = "Music";
    music.loop = true;
    music.playOnAwake = true;
    music.volume = 0.25f;
    o.setActive(true);
    EXPECT_EQ(audio.take(),
              (std::vector<SilentAudio::Played>{{music.channel(), "Music", .25f, true}}));
}

TEST(AudioSourceTest, WithoutAnAudioServiceItStaysSilent) {
    registerAudioComponents();
    World world;
    auto& source = world.create("Quiet").addComponent<AudioSource>();
    source.clip = "Select";
    source.play();
    source.setVolume(0.3f);
    // No channel is ever assigned without the service, yet play() and setVolume() can still be
    // called, and the volume field keeps the new value.
    EXPECT_EQ(source.channel(), -1);
    EXPECT_FLOAT_EQ(source.volume, 0.3f);
}

}  // namespace
}  // namespace cw
