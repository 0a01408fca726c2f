/*
 * Turns the JSON text of a parameter file into a Clip, checking values as it reads them. readClip
 * parses the text, wraps the document in a Node and hands it to readEffect or readMusic, which
 * work down through smaller readers. Those readers start from a struct of defaults and overwrite
 * what the file gives, so an omitted optional key keeps its default. Both paths end in
 * addWithUnison, which appends finished voices to the clip's list. A Node refers to the parsed
 * document without owning it, so the document has to outlive the whole walk; the returned Clip
 * keeps no reference to it.
 */
#include "ClipReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "NoteName.h"
#include "ParamError.h"
#include "Sequence.h"

namespace cw::synth {

namespace {

using json = nlohmann::json;
using Keys = std::vector<std::string_view>;

// Long enough for any loop we would ship; short enough that a typo cannot eat the memory.
constexpr double kMaxClipSeconds = 600.0;
// The top of the range for frequencies given in hertz. Note names skip this check but cannot
// exceed it, since the highest, B#9, is about 16744 Hz.
constexpr double kMaxFrequency = 22050.0;

// Inclusive at both ends: Node::number accepts min and max themselves.
struct Range {
    double min;
    double max;
};

// Gives up to six significant digits without trailing zeros, so limits read as 600 or 0.001 in
// messages.
std::string format(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string join(const Keys& keys) {
    std::string text;
    for (std::string_view key : keys) text += (text.empty() ? "" : ", ") + std::string(key);
    return text;
}

// Takes left by value and extends that copy, so adding keys to kTimbreKeys leaves the shared list
// unchanged.
Keys operator+(Keys left, const Keys& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// A value in the file together with its JSON path, so that every complaint says where.
class Node {
public:
    Node(const json& value, std::string path) : value_(value), path_(std::move(path)) {}

    const json& value() const { return value_; }
    // False for a value that is not an object as well as for a missing key, so the readers rely on
    // expectObject having ruled out the first case.
    bool has(std::string_view key) const { return value_.contains(key); }
    // Extends the path as it descends, giving for example /voices/2/envelope. A missing key makes
    // at() throw the JSON library's own exception instead of a ParamError, so callers make sure
    // the key exists first.
    Node operator[](std::string_view key) const {
        return {value_.at(key), path_ + "/" + std::string(key)};
    }
    Node operator[](std::size_t index) const {
        return {value_.at(index), path_ + "/" + std::to_string(index)};
    }

    // The root's empty path is shown as "/". Being noreturn lets a function with a result end in
    // fail() without a return after it.
    [[noreturn]] void fail(const std::string& problem) const {
        throw ParamError(path_.empty() ? "/" : path_, problem);
    }

    // Refusing unknown keys turns a misspelt optional key into an error at its own path, where it
    // would otherwise silently leave the default in place.
    void expectObject(const Keys& known) const {
        if (!value_.is_object()) fail("expected an object with keys among: " + join(known));
        for (const auto& [key, unused] : value_.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                (*this)[key].fail("unknown key; known keys here: " + join(known));
            }
        }
    }

    // An array of at least one element.
    std::size_t expectList() const {
        if (!value_.is_array() || value_.empty()) fail("expected a non-empty array");
        return value_.size();
    }

    double number(Range range) const {
        if (!value_.is_number()) fail("expected a number");
        const double number = value_.get<double>();
        // Written as a negated in-range test so that NaN, for which both comparisons are false,
        // would be refused too.
        if (!(number >= range.min && number <= range.max)) {
            fail("expected a number from " + format(range.min) + " to " + format(range.max) +
                 ", got " + format(number));
        }
        return number;
    }

    // Accepts only numbers written as integers: 3 passes, 3.0 does not. The range is checked as a
    // double before the cast, so a value too big for int is refused and never converted.
    int integer(int min, int max) const {
        if (!value_.is_number_integer()) fail("expected a whole number");
        return static_cast<int>(number({double(min), double(max)}));
    }

    std::string text() const {
        if (!value_.is_string()) fail("expected a string");
        return value_.get<std::string>();
    }

    // The fallback is returned without a range check. A key set to null counts as present, so it
    // fails as not being a number and does not select the fallback.
    double number(std::string_view key, double fallback, Range range) const {
        return has(key) ? (*this)[key].number(range) : fallback;
    }

    int integer(std::string_view key, int fallback, int min, int max) const {
        return has(key) ? (*this)[key].integer(min, max) : fallback;
    }

private:
    const json& value_;
    std::string path_;
};

// Matches a string exactly, case included, against a fixed table, and gathers the names it passes
// so that a failure can list every choice. N is deduced from the array, so a new table entry needs
// no change here.
template <typename Enum, std::size_t N>
Enum readChoice(const Node& node, const std::pair<std::string_view, Enum> (&choices)[N]) {
    const std::string name = node.text();
    Keys names;
    for (const auto& [choiceName, choice] : choices) {
        if (name == choiceName) return choice;
        names.push_back(choiceName);
    }
    node.fail("\"" + name + "\" is not one of: " + join(names));
}

Wave readWave(const Node& node) {
    static constexpr std::pair<std::string_view, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                                   {"square", Wave::Square},
                                                                   {"triangle", Wave::Triangle},
                                                                   {"saw", Wave::Saw},
                                                                   {"noise", Wave::Noise}};
    return readChoice(node, kWaves);
}

Curve readCurve(const Node& node) {
    static constexpr std::pair<std::string_view, Curve> kCurves[] = {{"exp", Curve::Exponential},
                                                                     {"linear", Curve::Linear}};
    return readChoice(node, kCurves);
}

// Hertz, or a note name such as "C5".
double readFrequency(const Node& node) {
    // Anything but a string goes to number(), which also reports wrong types. The minimum of 1 Hz
    // means a file cannot write 0 for white noise; readEffectVoice sets that when a noise voice
    // has no "freq".
    if (!node.value().is_string()) return node.number({1.0, kMaxFrequency});
    const std::string name = node.text();
    const auto frequency = noteFrequency(name);
    if (!frequency) node.fail("\"" + name + "\" is not a note name like C4, F#3 or Bb5");
    return *frequency;
}

Envelope readEnvelope(const Node& node) {
    node.expectObject({"attack", "decay", "sustain", "release"});
    Envelope envelope;
    // At least a millisecond of attack and release: an instant edge is a click.
    envelope.attack = node.number("attack", envelope.attack, {0.001, 10.0});
    envelope.decay = node.number("decay", envelope.decay, {0.0, 10.0});
    envelope.sustain = node.number("sustain", envelope.sustain, {0.0, 1.0});
    envelope.release = node.number("release", envelope.release, {0.001, 10.0});
    return envelope;
}

Sweep readSweep(const Node& node) {
    node.expectObject({"to", "curve"});
    // There is no fallback because the struct's own default, 0 Hz, lies outside what readFrequency
    // accepts.
    if (!node.has("to")) node.fail("a sweep needs \"to\", the frequency it ends at");
    Sweep sweep;
    sweep.to = readFrequency(node["to"]);
    if (node.has("curve")) sweep.curve = readCurve(node["curve"]);
    return sweep;
}

// Takes a bare number for a cutoff that stays put, or an object. An object without "to" stays put
// as well: {"cutoff": 800} gives 800 for both fields, just as a plain 800 does.
Lowpass readLowpass(const Node& node) {
    constexpr Range kCutoff{20.0, 20000.0};
    Lowpass lowpass;
    if (node.value().is_number()) {
        lowpass.cutoff = lowpass.to = node.number(kCutoff);
        return lowpass;
    }
    node.expectObject({"cutoff", "to"});
    if (!node.has("cutoff")) node.fail("a low-pass filter needs \"cutoff\" in hertz");
    lowpass.cutoff = node["cutoff"].number(kCutoff);
    lowpass.to = node.number("to", lowpass.cutoff, kCutoff);
    return lowpass;
}

Vibrato readVibrato(const Node& node) {
    node.expectObject({"rate", "depth"});
    Vibrato vibrato;
    vibrato.rate = node.number("rate", vibrato.rate, {0.1, 20.0});
    // 1200 cents make an octave, so the pitch may swing by at most an octave either way.
    vibrato.depth = node.number("depth", vibrato.depth, {0.0, 1200.0});
    return vibrato;
}

Fm readFm(const Node& node) {
    node.expectObject({"ratio", "index"});
    Fm fm;
    fm.ratio = node.number("ratio", fm.ratio, {0.01, 32.0});
    fm.index = node.number("index", fm.index, {0.0, 20.0});
    return fm;
}

// Effects give the delay in seconds and music in beats, so the caller names the key and the length
// of one unit. The range applies to the number as written. The default is converted to that unit
// and back: at 0.5 s per beat, 0.25 s becomes 0.5 beats and then 0.25 s again.
Echo readEcho(const Node& node, std::string_view delayKey, double secondsPerUnit) {
    node.expectObject({delayKey, "feedback", "taps"});
    Echo echo;
    echo.delay = node.number(delayKey, echo.delay / secondsPerUnit, {0.01, 16.0}) * secondsPerUnit;
    echo.feedback = node.number("feedback", echo.feedback, {0.0, 0.9});
    echo.taps = node.integer("taps", echo.taps, 1, 16);
    return echo;
}

// Copies of a voice, spread in pitch, that thicken it like a chorus.
struct Unison {
    int voices = 1;
    // The full distance from the lowest copy to the highest, not the offset of each copy.
    double cents = 0.0;
};

Unison readUnison(const Node& node) {
    node.expectObject({"voices", "cents"});
    Unison unison;
    unison.voices = node.integer("voices", unison.voices, 1, 8);
    unison.cents = node.number("cents", unison.cents, {0.0, 100.0});
    return unison;
}

// How a voice sounds, apart from when and at what pitch: shared by effect voices and by
// the instruments of music tracks.
struct Timbre {
    // readTimbre leaves start, duration, frequency and sweep at their defaults; its callers set
    // what they need on copies.
    Voice voice;
    Unison unison;
};

// Has to contain every key readTimbre looks up, because the callers refuse unlisted keys before
// readTimbre runs.
const Keys kTimbreKeys = {"wave", "envelope", "gain", "lowpass", "vibrato",
                          "fm",   "duty",     "pan",  "echo",    "unison"};

// Expects the caller to have checked the keys already, since an effect voice allows more of them
// than an instrument does.
Timbre readTimbre(const Node& node) {
    Timbre timbre;
    Voice& voice = timbre.voice;
    if (!node.has("wave")) node.fail("needs \"wave\": sine, square, triangle, saw or noise");
    voice.wave = readWave(node["wave"]);
    if (node.has("envelope")) voice.envelope = readEnvelope(node["envelope"]);
    voice.gain = node.number("gain", voice.gain, {0.0, 1.0});
    if (node.has("lowpass")) voice.lowpass = readLowpass(node["lowpass"]);
    if (node.has("vibrato")) voice.vibrato = readVibrato(node["vibrato"]);
    if (node.has("fm")) voice.fm = readFm(node["fm"]);
    voice.duty = node.number("duty", voice.duty, {0.05, 0.95});
    voice.pan = node.number("pan", voice.pan, {-1.0, 1.0});
    voice.echo = node.number("echo", voice.echo, {0.0, 1.0});
    if (node.has("unison")) timbre.unison = readUnison(node["unison"]);
    return timbre;
}

// Twelve semitones double the frequency. The sweep's target moves by the same ratio, so a glide
// keeps its interval, and white noise at frequency 0 stays at 0.
void transpose(Voice& voice, double semitones) {
    const double ratio = std::pow(2.0, semitones / 12.0);
    voice.frequency *= ratio;
    if (voice.sweep) voice.sweep->to *= ratio;
}

// Spaces the copies evenly around the original pitch: 3 voices over 20 cents get spreads of -0.5,
// 0 and 0.5, so they sit at -10, 0 and +10 cents. A single voice takes spread 0, which also avoids
// a division by zero.
void addWithUnison(const Voice& voice, const Unison& unison, std::vector<Voice>& voices) {
    for (int copy = 0; copy < unison.voices; ++copy) {
        Voice detuned = voice;
        const double spread = unison.voices > 1 ? double(copy) / (unison.voices - 1) - 0.5 : 0.0;
        transpose(detuned, spread * unison.cents / 100.0);
        // Sharing the gain out keeps the sum of the copies from being louder than the one voice
        // they replace.
        detuned.gain /= unison.voices;
        voices.push_back(detuned);
    }
}

// The same voice again and again: ticks, ratchets, repeated beeps.
struct Repeat {
    int count = 1;
    double every = 0.1;
    double gain = 1.0;       // each repeat's gain relative to the one before
    double transpose = 0.0;  // semitones each repeat moves from the one before
};

Repeat readRepeat(const Node& node) {
    node.expectObject({"count", "every", "gain", "transpose"});
    Repeat repeat;
    repeat.count = node.integer("count", repeat.count, 1, 64);
    repeat.every = node.number("every", repeat.every, {0.001, 10.0});
    repeat.gain = node.number("gain", repeat.gain, {0.0, 1.0});
    repeat.transpose = node.number("transpose", repeat.transpose, {-24.0, 24.0});
    return repeat;
}

// One entry in the file can become many voices: 4 repeats with 3 unison copies append 12.
void readEffectVoice(const Node& node, std::vector<Voice>& voices) {
    node.expectObject(kTimbreKeys + Keys{"start", "duration", "freq", "sweep", "repeat"});
    const Timbre timbre = readTimbre(node);
    Voice voice = timbre.voice;
    voice.start = node.number("start", 0.0, {0.0, kMaxClipSeconds});
    if (!node.has("duration")) node.fail("needs \"duration\", the held time in seconds");
    voice.duration = node["duration"].number({0.001, kMaxClipSeconds});
    if (node.has("freq")) {
        voice.frequency = readFrequency(node["freq"]);
    } else if (voice.wave == Wave::Noise) {
        voice.frequency = 0.0;
    } else {
        node.fail("needs \"freq\", in hertz or as a note name");
    }
    if (node.has("sweep")) {
        // Only the noise branch above can leave exactly 0 here, as readFrequency returns nothing
        // that low.
        if (voice.frequency == 0.0) node["sweep"].fail("a sweep needs a \"freq\" to start from");
        voice.sweep = readSweep(node["sweep"]);
    }
    // Without "repeat" the default count of 1 runs the loop once with no shift, so single and
    // repeated voices share one path.
    const Repeat repeat = node.has("repeat") ? readRepeat(node["repeat"]) : Repeat{};
    for (int index = 0; index < repeat.count; ++index) {
        Voice repeated = voice;
        // Each repeat is derived from the first by its index. With every 0.1, gain 0.5 and
        // transpose 2, index 2 starts 0.2 s later, at a quarter of the gain and 4 semitones
        // higher. At index 0 the power is 1 even for a gain of 0, so the first one keeps its full
        // gain.
        repeated.start += index * repeat.every;
        repeated.gain *= std::pow(repeat.gain, index);
        transpose(repeated, index * repeat.transpose);
        addWithUnison(repeated, timbre.unison, voices);
    }
}

void readCommon(const Node& root, Clip& clip) {
    clip.peakDb = root.number("peak_db", clip.peakDb, {-40.0, -0.5});
    // The upper limit fits in an int, so the value survives the conversion to unsigned unchanged.
    clip.seed = static_cast<std::uint32_t>(root.integer("seed", int(clip.seed), 0, 1 << 30));
}

void checkLength(const Node& root, double seconds) {
    if (seconds > kMaxClipSeconds) {
        root.fail("lasts " + format(seconds) + " s, longer than the " + format(kMaxClipSeconds) +
                  " s a clip may");
    }
}

Clip readEffect(const Node& root) {
    root.expectObject({"type", "peak_db", "seed", "echo", "voices"});
    Clip clip;
    readCommon(root, clip);
    if (root.has("echo")) clip.echo = readEcho(root["echo"], "delay", 1.0);
    if (!root.has("voices")) root.fail("needs \"voices\", a list of notes");
    const Node voices = root["voices"];
    // expectList runs as the loop condition, so an empty array is refused on the first test and
    // cannot give a clip without voices.
    for (std::size_t index = 0; index < voices.expectList(); ++index) {
        readEffectVoice(voices[index], clip.voices);
    }
    // The limits on single values do not bound the clip: 64 repeats 10 s apart put the last start
    // at 630 s. The total is therefore checked, echo tail included, by the same sum the renderer
    // uses for its length.
    double end = 0.0;
    for (const Voice& voice : clip.voices) end = std::max(end, voice.end());
    if (clip.echo) end += clip.echo->taps * clip.echo->delay;
    checkLength(root, end);
    return clip;
}

// Gives the parser's invalid_argument this node's path. A failure inside text() passes through
// untouched, because ParamError derives from runtime_error.
Sequence readSequence(const Node& node) {
    try {
        return parseSequence(node.text());
    } catch (const std::invalid_argument& problem) {
        node.fail(problem.what());
    }
}

Arpeggio readArpeggio(const Node& node) {
    node.expectObject({"pattern", "step"});
    if (!node.has("pattern")) node.fail("needs \"pattern\", a list of chord note indices");
    Arpeggio arpeggio;
    const Node pattern = node["pattern"];
    for (std::size_t index = 0; index < pattern.expectList(); ++index) {
        arpeggio.pattern.push_back(pattern[index].integer(0, 15));
    }
    arpeggio.step = node.number("step", arpeggio.step, {0.125, 16.0});
    return arpeggio;
}

// The beat grid every track of a piece of music is laid on.
struct Meter {
    double secondsPerBeat;
    double loopBeats;
    // Null when the piece has none. Otherwise it points at a local of readMusic, so a Meter must
    // not outlive that call.
    const Sequence* progression;
};

// Works on its own copy of the progression, so one track's arpeggio does not change what the other
// tracks play.
Sequence readTrackNotes(const Node& track, const Meter& meter) {
    // Equal answers mean that both keys are present or neither is, and both cases are refused.
    if (track.has("sequence") == track.has("progression")) {
        track.fail("needs either \"sequence\" or \"progression\": true");
    }
    const Node source = track.has("sequence") ? track["sequence"] : track["progression"];
    Sequence notes;
    if (track.has("sequence")) {
        notes = readSequence(source);
    } else if (source.value() != true) {
        source.fail("expected true, to play the piece's progression");
    } else if (!meter.progression) {
        source.fail("the piece has no \"progression\" to play");
    } else {
        notes = *meter.progression;
    }
    if (track.has("arpeggio")) notes = arpeggiate(notes, readArpeggio(track["arpeggio"]));
    // Measured after the arpeggio, so the limit applies to the notes that will be played. Shorter
    // notes are accepted, and readTrack lays them down once without repeating them to fill the
    // loop.
    if (notes.beats > meter.loopBeats) {
        source.fail("lasts " + format(notes.beats) + " beats, longer than the loop's " +
                    format(meter.loopBeats));
    }
    return notes;
}

void readTrack(const Node& track, const Meter& meter, std::vector<Voice>& voices) {
    track.expectObject(
        {"name", "instrument", "sequence", "progression", "arpeggio", "transpose", "gate"});
    // The name is only checked to be a string; nothing keeps it.
    if (track.has("name")) track["name"].text();
    if (!track.has("instrument")) track.fail("needs \"instrument\": how the track sounds");
    const Node instrument = track["instrument"];
    instrument.expectObject(kTimbreKeys);
    const Timbre timbre = readTimbre(instrument);
    const int semitones = track.integer("transpose", 0, -48, 48);
    const double gate = track.number("gate", 1.0, {0.05, 1.0});
    // events is a data member of the returned temporary, so binding the loop to it keeps the whole
    // Sequence alive until the loop ends.
    for (const NoteEvent& event : readTrackNotes(track, meter).events) {
        for (double frequency : event.frequencies) {
            Voice voice = timbre.voice;
            // At 120 beats per minute a beat is 0.5 s, so a 2-beat note on beat 4 with gate 0.5
            // starts at 2 s and is held for 0.5 s. The gate shortens only the held time; the
            // release still follows it.
            voice.start = event.beat * meter.secondsPerBeat;
            voice.duration = event.beats * gate * meter.secondsPerBeat;
            voice.frequency = frequency;
            transpose(voice, semitones);
            addWithUnison(voice, timbre.unison, voices);
        }
    }
}

Clip readMusic(const Node& root) {
    root.expectObject({"type", "tempo", "beats_per_bar", "bars", "peak_db", "seed", "echo",
                       "progression", "tracks"});
    Clip clip;
    clip.channels = 2;
    readCommon(root, clip);
    for (std::string_view key : {"tempo", "beats_per_bar", "bars"}) {
        if (!root.has(key)) root.fail("music needs \"" + std::string(key) + "\"");
    }
    const double secondsPerBeat = 60.0 / root["tempo"].number({20.0, 300.0});
    const double loopBeats =
        root["beats_per_bar"].integer(1, 16) * double(root["bars"].integer(1, 512));
    // Four beats by 8 bars at 120 beats per minute make 32 beats of 0.5 s, a 16 s loop. Tails and
    // echoes need no check of their own, because they wrap round and do not lengthen the clip.
    clip.loopSeconds = loopBeats * secondsPerBeat;
    checkLength(root, *clip.loopSeconds);
    if (root.has("echo")) clip.echo = readEcho(root["echo"], "beats", secondsPerBeat);
    // Declared outside the if because meter keeps a pointer to it while the tracks are read.
    Sequence progression;
    if (root.has("progression")) progression = readSequence(root["progression"]);
    const Meter meter{secondsPerBeat, loopBeats, root.has("progression") ? &progression : nullptr};
    if (!root.has("tracks")) root.fail("music needs \"tracks\"");
    const Node tracks = root["tracks"];
    for (std::size_t index = 0; index < tracks.expectList(); ++index) {
        readTrack(tracks[index], meter, clip.voices);
    }
    return clip;
}

json parseJson(std::string_view text) {
    try {
        // The last two arguments make the library throw on errors and skip comments.
        return json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& error) {
        // The library's message reads "[json...] parse error at line L, column C: problem".
        const std::string message = error.what();
        const std::size_t at = message.find(" at line ");
        const std::size_t colon = message.find(": ", at);
        if (at == std::string::npos || colon == std::string::npos) {
            throw ParamError("not JSON", message);
        }
        throw ParamError(message.substr(at + 4, colon - at - 4), message.substr(colon + 2));
    }
}

}  // namespace

Clip readClip(std::string_view text) {
    const json document = parseJson(text);
    const Node root(document, "");
    if (!root.value().is_object()) root.fail("expected an object");
    // A file without "type" is read as an effect.
    const bool music = root.has("type") && root["type"].text() == "music";
    if (root.has("type") && !music && root["type"].text() != "effect") {
        root["type"].fail("expected \"effect\" or \"music\"");
    }
    return music ? readMusic(root) : readEffect(root);
}

}  // namespace cw::synth
