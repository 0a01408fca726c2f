/*
 * Turns sequence text into timed note events, and chords into runs of single notes. parseSequence
 * reads tokens left to right and starts each event at the running total of beats, so the order of
 * tokens alone sets the timing. Rests lengthen that total but leave no event, so the chords handed
 * on to arpeggiate have at least one frequency, sorted lowest first, as its pattern indices
 * expect.
 */
#include "Sequence.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "NoteName.h"

namespace cw::synth {

namespace {

constexpr double kMaxTokenBeats = 256.0;

// Drops empty parts, so runs of separators count as one. The views point into `text`, which must
// outlive them.
std::vector<std::string_view> splitOn(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find_first_of(separators, begin), text.size());
        if (end > begin) parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return parts;
}

double parseBeats(std::string_view text) {
    double beats = 0.0;
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, beats);
    // The whole text must be a number: "2x" leaves a rest and fails. Writing !(beats > 0.0) also
    // turns away NaN.
    if (text.empty() || error != std::errc() || rest != end || !(beats > 0.0) ||
        beats > kMaxTokenBeats) {
        throw std::invalid_argument("length \"" + std::string(text) +
                                    "\" is not a number of beats above 0 and at most 256");
    }
    return beats;
}

std::vector<double> parseChord(std::string_view text) {
    std::vector<double> frequencies;
    // An empty list stands for a rest; a chord without names, as in ":2", throws below instead.
    if (text == "r") return frequencies;
    for (std::string_view name : splitOn(text, "+")) {
        const auto frequency = noteFrequency(name);
        if (!frequency) {
            throw std::invalid_argument("\"" + std::string(name) +
                                        "\" is not a note name like C4, F#3 or Bb5");
        }
        frequencies.push_back(*frequency);
    }
    if (frequencies.empty()) throw std::invalid_argument("no notes");
    std::sort(frequencies.begin(), frequencies.end());
    return frequencies;
}

NoteEvent parseToken(std::string_view token, double beat) {
    const std::size_t colon = token.find(':');
    NoteEvent event;
    event.beat = beat;
    event.frequencies = parseChord(token.substr(0, colon));
    // Only the first colon splits, so "r:1:2" fails on the length "1:2". Without a colon the event
    // keeps its default of 1 beat.
    if (colon != std::string_view::npos) event.beats = parseBeats(token.substr(colon + 1));
    return event;
}

}  // namespace

Sequence parseSequence(std::string_view text) {
    Sequence sequence;
    int index = 0;
    for (std::string_view token : splitOn(text, " \t\n\r")) {
        if (token == "|") continue;
        // Bars are skipped before counting, so in "C4 | X9" the bad token is number 2.
        ++index;
        try {
            NoteEvent event = parseToken(token, sequence.beats);
            sequence.beats += event.beats;
            if (!event.frequencies.empty()) sequence.events.push_back(std::move(event));
        } catch (const std::invalid_argument& problem) {
            throw std::invalid_argument("token " + std::to_string(index) + " \"" +
                                        std::string(token) + "\": " + problem.what());
        }
    }
    return sequence;
}

// Needs a non-empty pattern of indices from 0 up and a step above 0, or the loop cannot index or
// end.
Sequence arpeggiate(const Sequence& chords, const Arpeggio& arpeggio) {
    Sequence notes;
    notes.beats = chords.beats;
    for (const NoteEvent& chord : chords.events) {
        const int size = static_cast<int>(chord.frequencies.size());
        // A small tolerance keeps float steps from adding a sliver of a note at the end.
        const double end = chord.beat + chord.beats - 1e-9;
        // The pattern starts afresh with each chord.
        std::size_t step = 0;
        for (double beat = chord.beat; beat < end; beat += arpeggio.step, ++step) {
            const int index = arpeggio.pattern[step % arpeggio.pattern.size()];
            // Whole-number division: in a three-note chord index 4 gives one octave up and note 1,
            // the middle one.
            const double octaves = std::pow(2.0, index / size);
            notes.events.push_back({beat,
                                    std::min(arpeggio.step, chord.beat + chord.beats - beat),
                                    {chord.frequencies[index % size] * octaves}});
        }
    }
    return notes;
}

}  // namespace cw::synth
