/*
 * Tests the sound tool from end to end and its note and sequence parsing directly. The fixture
 * writes JSON into a folder of its own, runs the command line in process and reads the WAV back
 * with a separate small decoder, so the checks look at real output bytes. Small clips pin down the
 * rendering rules, and malformed ones the error messages. The game's own parameter files are then
 * rendered and held to limits on length, loudness and clean edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "NoteName.h"
#include "Sequence.h"
#include "Soundsynth.h"

namespace fs = std::filesystem;
using namespace cw::synth;

namespace {

// The build must define this macro as the folder of the game's parameter files.
const fs::path kSoundsDir = CELLWORK_SOUNDS_SOURCE_DIR;
// The largest positive 16-bit sample; loudness limits below are fractions of it.
constexpr int kFullScale = 32767;

// A file that cannot be opened gives an empty string, which readWav then reports as not being a
// WAV.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct WavFile {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;

    // A frame is one sample for each channel. Needs channels above 0, which a default WavFile does
    // not have.
    std::size_t frames() const { return samples.size() / channels; }
    double seconds() const { return double(frames()) / sampleRate; }
    // Channels are interleaved: in stereo, frame 3 of channel 1 is sample 7. Bounds are not
    // checked.
    int at(std::size_t frame, int channel = 0) const { return samples[frame * channels + channel]; }
};

// Reads an unsigned little-endian number of up to 4 bytes, starting from its highest byte: 44 AC
// becomes 0xAC, then 0xAC44, which is 44100.
std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int byte = size - 1; byte >= 0; --byte) {
        // Without the cast a byte of 0x80 or more could be sign-extended and overwrite the higher
        // bits.
        value = value << 8 | static_cast<unsigned char>(bytes[at + byte]);
    }
    return value;
}

// Reads the plain 44-byte-header PCM files the tool writes, checking every header field.
WavFile readWav(const fs::path& path) {
    const std::string bytes = readFile(path);
    WavFile wav;
    // The size test comes first so that the fixed offsets after it exist. compare gives 0 for a
    // match, so a bare compare here means a mismatch.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") ||
        bytes.compare(36, 4, "data") || little(bytes, 20, 2) != 1) {
        ADD_FAILURE() << path << " is not a PCM WAV";
        return wav;
    }
    // For 100 bytes of samples the file has 144 bytes, the RIFF size is 136 and the data size 100.
    EXPECT_EQ(little(bytes, 4, 4), bytes.size() - 8) << path;
    EXPECT_EQ(little(bytes, 40, 4), bytes.size() - 44) << path;
    wav.channels = int(little(bytes, 22, 2));
    wav.sampleRate = int(little(bytes, 24, 4));
    wav.bitsPerSample = int(little(bytes, 34, 2));
    EXPECT_EQ(little(bytes, 32, 2), std::uint32_t(wav.channels * 2)) << path;
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        // The cast brings back the sign: 0xFFFF becomes -1.
        wav.samples.push_back(static_cast<std::int16_t>(little(bytes, at, 2)));
    }
    return wav;
}

// Each test writes into its own folder, so tests may run in parallel.
class SoundsynthTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        // Parameterised tests have '/' in their names, which would make nested folders.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / ("soundsynth_tests_" + name);
        // Clears what an interrupted earlier run may have left, so no test sees old files.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path writeParams(const std::string& name, const std::string& text) const {
        const fs::path path = dir_ / name;
        // The temporary stream closes at the end of the statement, so the tool can read the whole
        // text straight away. An existing file of that name is replaced.
        std::ofstream(path) << text;
        return path;
    }

    // Runs the command line; returns its exit status and keeps what it printed.
    int run(const fs::path& params, const fs::path& wav) {
        std::ostringstream err;
        const int status = runSoundsynth({params.string(), wav.string()}, err);
        errors_ = err.str();
        return status;
    }

    // For clips that must render. Each call overwrites the same two files, but the samples
    // returned are held in memory, so a test can compare two renders.
    WavFile renderToWav(const std::string& text) {
        const fs::path wav = dir_ / "out.wav";
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function.
        EXPECT_EQ(run(writeParams("clip.json", text), wav), kExitWritten) << errors_;
        return readWav(wav);
    }

    fs::path dir_;
    std::string errors_;
};

// ---------------------------------------------------------------------------------------
// Malformed files

struct MalformedCase {
    // Names the case in the trace of a failed check.
    const char* what;
    const char* text;
    const char* where;  // must appear in the message, with the file name
};

// Each entry has one mistake, and `where` holds the place and reason expected in the message.
// Lengths in the music entries follow from the text: "C4:3 D4:2" is 3 + 2 = 5 beats against a loop
// of one bar of 4.
const MalformedCase kMalformed[] = {
    {"not JSON", R"({ "voices": [ )", "line 1, column"},
    {"unknown key", R"({"voices": [{"wave": "sine", "freq": 440, "duration": 0.1, "atack": 1}]})",
     "/voices/0/atack: unknown key"},
    {"wrong type", R"({"voices": [{"wave": "sine", "freq": 440, "duration": "long"}]})",
     "/voices/0/duration: expected a number"},
    {"instant attack",
     R"({"voices": [{"wave": "sine", "freq": 440, "duration": 0.1, "envelope": {"attack": 0}}]})",
     "/voices/0/envelope/attack: expected a number from 0.001"},
    {"bad note", R"({"voices": [{"wave": "sine", "freq": "H4", "duration": 0.1}]})",
     "/voices/0/freq: \"H4\" is not a note name"},
    {"bad wave", R"({"voices": [{"wave": "sawtooth", "freq": 440, "duration": 0.1}]})",
     "/voices/0/wave: \"sawtooth\" is not one of"},
    {"no voices", R"({"voices": []})", "/voices: expected a non-empty array"},
    {"pitched voice without pitch", R"({"voices": [{"wave": "saw", "duration": 0.1}]})",
     "/voices/0: needs \"freq\""},
    {"silent", R"({"voices": [{"wave": "sine", "freq": 440, "duration": 0.1, "gain": 0}]})",
     "silent"},
    {"too long", R"({"voices": [{"wave": "sine", "freq": 440, "duration": 500, "start": 500}]})",
     "/: lasts 1000.05 s"},
    {"bad sequence token",
     R"({"type": "music", "tempo": 90, "beats_per_bar": 4, "bars": 1,
         "tracks": [{"instrument": {"wave": "sine"}, "sequence": "C4 X9:2"}]})",
     "/tracks/0/sequence: token 2 \"X9:2\""},
    {"sequence past the loop",
     R"({"type": "music", "tempo": 90, "beats_per_bar": 4, "bars": 1,
         "tracks": [{"instrument": {"wave": "sine"}, "sequence": "C4:3 D4:2"}]})",
     "/tracks/0/sequence: lasts 5 beats, longer than the loop's 4"},
    {"no progression to follow",
     R"({"type": "music", "tempo": 90, "beats_per_bar": 4, "bars": 1,
         "tracks": [{"instrument": {"wave": "sine"}, "progression": true}]})",
     "/tracks/0/progression: the piece has no \"progression\""},
    {"arpeggio index out of range",
     R"({"type": "music", "tempo": 90, "beats_per_bar": 4, "bars": 1, "progression": "C4+E4:4",
         "tracks": [{"instrument": {"wave": "sine"}, "progression": true,
                     "arpeggio": {"pattern": [0, 16]}}]})",
     "/tracks/0/arpeggio/pattern/1: expected a number from 0 to 15"},
};

TEST_F(SoundsynthTest, MalformedFileNamesFileAndPathAndLeavesNoWav) {
    for (const MalformedCase& malformed : kMalformed) {
        SCOPED_TRACE(malformed.what);
        const fs::path params = writeParams("Broken.json", malformed.text);
        const fs::path wav = dir_ / "Broken.wav";
        // Puts a file at the output path first; otherwise its absence at the end would prove
        // nothing about removal.
        std::ofstream(wav) << "left from an earlier build";
        EXPECT_EQ(run(params, wav), kExitBadInput);
        // The message must hold the full path as passed in, followed by a colon, before the place
        // inside the JSON.
        EXPECT_NE(errors_.find(params.string() + ": "), std::string::npos) << errors_;
        EXPECT_NE(errors_.find(malformed.where), std::string::npos) << errors_;
        EXPECT_FALSE(fs::exists(wav));
    }
}

TEST_F(SoundsynthTest, MissingFileAndWrongArgumentsAreBadInput) {
    EXPECT_EQ(run(dir_ / "Missing.json", dir_ / "Missing.wav"), kExitBadInput);
    EXPECT_NE(errors_.find("Missing.json: cannot read"), std::string::npos) << errors_;
    std::ostringstream err;
    // Called directly because run() passes two arguments every time.
    EXPECT_EQ(runSoundsynth({"only-one"}, err), kExitBadInput);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Rendering rules, on small clips made for the purpose

TEST_F(SoundsynthTest, EffectLastsUntilItsLastReleaseEnds) {
    // Starts at 0.1 s, holds 0.2 s, releases over 0.1 s: silent after 0.4 s.
    const WavFile wav = renderToWav(R"({"peak_db": -6, "voices": [
        {"wave": "square", "freq": "A4", "start": 0.1, "duration": 0.2,
         "envelope": {"release": 0.1}}]})");
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.bitsPerSample, 16);
    // The length is rounded to whole frames, so two frames of slack are allowed.
    EXPECT_NEAR(wav.seconds(), 0.4, 2.0 / 44100);
    const int peak = *std::max_element(wav.samples.begin(), wav.samples.end());
    // -6 dB is a factor of about 0.501, which puts the peak near 16422.
    EXPECT_NEAR(peak, kFullScale * std::pow(10.0, -6.0 / 20.0), 2);
    EXPECT_EQ(wav.at(0), 0) << "nothing sounds before the voice starts";
}

TEST_F(SoundsynthTest, RepeatsAddTicksEveryInterval) {
    const WavFile wav = renderToWav(R"({"voices": [
        {"wave": "sine", "freq": 1000, "duration": 0.01, "envelope": {"release": 0.005},
         "repeat": {"count": 3, "every": 0.1}}]})");
    // The third tick starts at 0.2 s and lasts 0.01 s plus 0.005 s of release: 0.215 s.
    EXPECT_NEAR(wav.seconds(), 0.215, 2.0 / 44100);
    // The largest absolute sample from `from` up to but not including `to`, both in seconds.
    const auto loudness = [&wav](double from, double to) {
        int peak = 0;
        for (auto frame = std::size_t(from * 44100); frame < std::size_t(to * 44100); ++frame) {
            peak = std::max(peak, std::abs(wav.at(frame)));
        }
        return peak;
    };
    for (double tick : {0.0, 0.1, 0.2}) EXPECT_GT(loudness(tick, tick + 0.01), kFullScale / 2);
    // A tick is over after 0.015 s, so from 0.02 s up to the next one the samples must be exactly
    // zero.
    EXPECT_EQ(loudness(0.02, 0.1), 0) << "silence between ticks";
}

TEST_F(SoundsynthTest, NoiseIsTheSameOnEveryRun) {
    const std::string noise = R"({"voices": [{"wave": "noise", "duration": 0.05,
        "lowpass": {"cutoff": 4000, "to": 500}}]})";
    const WavFile first = renderToWav(noise);
    const WavFile second = renderToWav(noise);
    // Compares every sample, so even a difference of one level fails.
    EXPECT_EQ(first.samples, second.samples);
    const WavFile reseeded = renderToWav(R"({"seed": 7, "voices": [{"wave": "noise",
        "duration": 0.05, "lowpass": {"cutoff": 4000, "to": 500}}]})");
    // Only the seed differs here. Without this check the test would also pass if the noise ignored
    // its seed.
    EXPECT_NE(first.samples, reseeded.samples);
}

// The jump from the frame before into `frame`. For frame 0 the one before is the last frame, which
// makes it the jump across the loop's join. Needs at least one frame.
int stepAt(const WavFile& wav, std::size_t frame, int channel) {
    const std::size_t before = (frame + wav.frames() - 1) % wav.frames();
    return std::abs(wav.at(frame, channel) - wav.at(before, channel));
}

// A loop joins cleanly when the jump from its last frame to its first is no bigger than
// the jumps between neighbouring frames just before and after the join.
void expectSeamless(const WavFile& wav) {
    // 441 frames are 10 ms at 44100 Hz. Half the clip is the limit for short ones, so the
    // stretches on either side of the join do not overlap.
    const std::size_t span = std::min<std::size_t>(441, wav.frames() / 2);
    for (int channel = 0; channel < wav.channels; ++channel) {
        int nearby = 0;
        // Starts at 1 because offset 0 is the join itself and must not raise its own limit.
        for (std::size_t offset = 1; offset < span; ++offset) {
            nearby = std::max({nearby, stepAt(wav, offset, channel),
                               stepAt(wav, wav.frames() - offset, channel)});
        }
        // With a largest nearby jump of 100 the join may jump by 204. The added 4 leaves room for
        // rounding where the sound is almost still and `nearby` is close to 0.
        EXPECT_LE(stepAt(wav, 0, channel), 2 * nearby + 4) << "channel " << channel;
    }
}

TEST_F(SoundsynthTest, MusicTailsWrapRoundIntoTheStart) {
    // Two seconds at 120 bpm; the last note rings for a second past the end.
    const WavFile wav = renderToWav(R"({"type": "music", "tempo": 120, "beats_per_bar": 4,
        "bars": 1, "tracks": [{"instrument": {"wave": "sine", "envelope": {"release": 1}},
                               "sequence": "r:3 A3"}]})");
    // ASSERT, because the checks below read the left and right channels by frame.
    ASSERT_EQ(wav.channels, 2);
    // The note is held from 1.5 s to 2 s and its release runs to 3 s, yet the file must keep the
    // loop's exact 2 s.
    EXPECT_EQ(wav.frames(), 2u * 44100);
    int startPeak = 0;
    // No note starts in these first 10 ms, so what is heard there can only be the tail of the last
    // note.
    for (std::size_t frame = 0; frame < 441; ++frame) {
        startPeak = std::max(startPeak, std::abs(wav.at(frame, 0)));
    }
    EXPECT_GT(startPeak, kFullScale / 4) << "the release sounds at the start";
    expectSeamless(wav);
}

// ---------------------------------------------------------------------------------------
// The game's own sounds

const char* const kClipSlots[] = {
    "AlertSound", "TutorSound", "levelComplete", "RP_button", "Rotate_button", "ArrowClick",
    "DeleteMod",  "Confirm",    "Play",          "ResetSim",  "PauseSim",      "DragMod",
    "DropMod",    "Select",     "BrowseMenu",    "MainMenu",  "NodeClose",     "CloseWindow",
    "Transition", "Search",     "Hint",          "Collect",   "Generate",      "ModSound1",
    "ModSound2",  "ModSound3",  "ModSound4",     "ModSound5", "ModSound6",     "ModSound7",
    "ModSound8"};

// Guards the render test below, which goes by the files it finds and would not notice a missing
// one.
TEST(GameSounds, EveryClipSlotAndTheMusicHaveAParameterFile) {
    for (const char* slot : kClipSlots) {
        EXPECT_TRUE(fs::exists(kSoundsDir / (std::string(slot) + ".json"))) << slot;
    }
    EXPECT_TRUE(fs::exists(kSoundsDir / "Music.json"));
}

std::vector<fs::path> soundFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kSoundsDir)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // A directory is listed in no fixed order; sorting gives the same order of failures on each
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

int peakOf(const WavFile& wav) {
    int peak = 0;
    // Widened to int first, as the absolute value of -32768 does not fit in 16 bits.
    for (std::int16_t sample : wav.samples) peak = std::max(peak, std::abs(int(sample)));
    return peak;
}

// The rules for a one-shot sound: mono, between 0.05 s and 1.2 s long, with its first and last
// samples below 163 of 32767.
void checkEffect(const WavFile& wav) {
    EXPECT_EQ(wav.channels, 1);
    EXPECT_GE(wav.seconds(), 0.05);
    EXPECT_LE(wav.seconds(), 1.2);
    // Starts and ends at rest: no click at either edge.
    EXPECT_LT(std::abs(wav.at(0)), kFullScale / 200);
    EXPECT_LT(std::abs(wav.at(wav.frames() - 1)), kFullScale / 200);
}

// The expected length is worked out from the parameters themselves: 16 bars of 4 beats at 120 bpm
// would be 64 * 60 / 120 = 32 s. It must match to within a frame, or the loop would drift off the
// beat.
void checkMusic(const WavFile& wav, const fs::path& params) {
    // The last two arguments let parse errors throw and comments in the JSON be skipped.
    const auto piece = nlohmann::json::parse(readFile(params), nullptr, true, true);
    const double seconds = piece.at("bars").get<double>() *
                           piece.at("beats_per_bar").get<double>() * 60.0 /
                           piece.at("tempo").get<double>();
    EXPECT_EQ(wav.channels, 2);
    EXPECT_NEAR(wav.seconds(), seconds, 1.0 / 44100);
    EXPECT_GE(wav.seconds(), 30.0);
    expectSeamless(wav);
}

TEST_F(SoundsynthTest, EveryGameSoundRendersCleanly) {
    for (const fs::path& params : soundFiles()) {
        SCOPED_TRACE(params.filename().string());
        const fs::path wav = dir_ / (params.stem().string() + ".wav");
        // A failed render ends the whole test here, since there would be no WAV to read for this
        // file.
        ASSERT_EQ(run(params, wav), kExitWritten) << errors_;
        const WavFile sound = readWav(wav);
        ASSERT_FALSE(sound.samples.empty());
        EXPECT_EQ(sound.sampleRate, 44100);
        EXPECT_EQ(sound.bitsPerSample, 16);
        // The peak must stay strictly below 32767; a sample that reaches it counts as clipping.
        EXPECT_LT(peakOf(sound), kFullScale) << "clips at full scale";
        EXPECT_GT(peakOf(sound), kFullScale / 20) << "too quiet to hear";
        // Only the file named Music is checked as a loop. A new parameter file under another name
        // is held to the limits for effects, so a second piece of music needs a case here.
        if (params.stem() == "Music") {
            checkMusic(sound, params);
        } else {
            checkEffect(sound);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Notes and sequences

TEST(NoteName, ReadsLetterAccidentalAndOctave) {
    EXPECT_DOUBLE_EQ(*noteFrequency("A4"), 440.0);
    EXPECT_NEAR(*noteFrequency("C4"), 261.6256, 1e-4);
    // The octave may be negative, so this '-' belongs to the number.
    EXPECT_NEAR(*noteFrequency("C-1"), 8.1758, 1e-4);
    EXPECT_DOUBLE_EQ(*noteFrequency("A#3"), *noteFrequency("Bb3"));
    // The octave number goes with the letter, before the accidental: Cb5 is a semitone below C5,
    // which is B4.
    EXPECT_DOUBLE_EQ(*noteFrequency("Cb5"), *noteFrequency("B4"));
    EXPECT_DOUBLE_EQ(*noteFrequency("A5"), 880.0);
    // Covers a missing letter or octave, a lower-case letter, an octave of two digits, text after
    // the octave and accidentals that are not a single # or b.
    for (const char* bad : {"", "H4", "a4", "A", "A10", "C#", "A4x", "A+4", "E##4"}) {
        EXPECT_FALSE(noteFrequency(bad)) << bad;
    }
}

TEST(Sequence, PlacesChordsAndRestsOnTheBeat) {
    // The chord takes beats 0 to 2 and the rest 2 to 3, so A4 starts at 3 and G4 at 3.5, ending at
    // 4.5. The bar and the line break add no time.
    const Sequence sequence = parseSequence("E3+C3:2 r | A4:0.5\n G4");
    EXPECT_DOUBLE_EQ(sequence.beats, 4.5);
    // Three events from four timed tokens: the rest shows only in the start of A4.
    ASSERT_EQ(sequence.events.size(), 3u);
    EXPECT_DOUBLE_EQ(sequence.events[0].beat, 0.0);
    EXPECT_DOUBLE_EQ(sequence.events[0].beats, 2.0);
    // Written as E3+C3 but expected lowest first.
    EXPECT_EQ(sequence.events[0].frequencies,
              (std::vector<double>{*noteFrequency("C3"), *noteFrequency("E3")}));
    EXPECT_DOUBLE_EQ(sequence.events[1].beat, 3.0);
    EXPECT_DOUBLE_EQ(sequence.events[1].beats, 0.5);
    EXPECT_DOUBLE_EQ(sequence.events[2].beat, 3.5);
    // In the last entry the first token is valid, so the error has to come from the second.
    for (const char* bad : {"C4:0", "C4:x", "C4:-1", "Q4", "C4 r:1:2"}) {
        EXPECT_THROW(parseSequence(bad), std::invalid_argument) << bad;
    }
}

TEST(Sequence, ArpeggioClimbsPastTheChordIntoTheNextOctave) {
    // The length after the colon belongs to the whole chord, not just to G4.
    const Sequence chord = parseSequence("C4+E4+G4:2.25");
    const Sequence notes = arpeggiate(chord, {{0, 2, 3}, 0.5});
    const double c4 = *noteFrequency("C4");
    const double g4 = *noteFrequency("G4");
    // Pattern 0, 2, 3 on three notes gives the lowest, the highest, then the lowest an octave up;
    // steps four and five start the pattern again.
    const std::vector<double> expected = {c4, g4, 2 * c4, c4, g4};
    // Stops on a wrong count, as the loop below indexes both lists together.
    ASSERT_EQ(notes.events.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_DOUBLE_EQ(notes.events[index].frequencies.at(0), expected[index]) << index;
        EXPECT_DOUBLE_EQ(notes.events[index].beat, 0.5 * double(index));
    }
    // The fifth note starts at beat 2 and the chord ends at 2.25, leaving 0.25 of the 0.5 step.
    EXPECT_DOUBLE_EQ(notes.events.back().beats, 0.25) << "the last step is cut at the chord's end";
}

}  // namespace
