#pragma once
#include <string_view>
#include <vector>

namespace cw::synth {

// A chord, a single note or (with no frequencies) a rest, placed in beats.
struct NoteEvent {
    double beat = 0.0;
    double beats = 1.0;
    std::vector<double> frequencies;  // lowest first
};

struct Sequence {
    std::vector<NoteEvent> events;
    double beats = 0.0;  // total length, rests included
};

// Broken chords: each chord is played one note per step, picking notes by pattern index
// (0 = lowest); an index past the chord's top climbs into the next octave.
struct Arpeggio {
    std::vector<int> pattern;
    double step = 0.5;  // beats
};

// Reads whitespace-separated tokens: a chord is note names joined by '+' ("C3+E3+G3"), a rest
// is 'r'; either may end in ":beats" (default 1, fractions allowed). '|' marks bars for the
// reader and is skipped. Throws std::invalid_argument naming the bad token.
Sequence parseSequence(std::string_view text);

Sequence arpeggiate(const Sequence& chords, const Arpeggio& arpeggio);

}  // namespace cw::synth
