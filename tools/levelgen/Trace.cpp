/*
 * Turns the state strings the judge records at each stop into numbered lines of text. Trace::of
 * runs the level's solution once while the judge appends one string per stop, then passes each
 * string to line, which cuts it at '|' and ';' and leaves the wording of a unit to unitText. A
 * stop carries no unit kinds, so these are looked up by position in a copy of the machine sorted
 * by number.
 */
#include "tools/levelgen/Trace.h"

#include <algorithm>
#include <sstream>

namespace cw::levelgen {

namespace {

// Keeps empty items between separators, so later items hold their index; a separator at the very
// end adds none.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, by);) out.push_back(item);
    return out;
}

// "3,7,90r+" as "(3,7) ^ red"; a switched-off unit is marked "off".
std::string unitText(const std::string& kind, const std::string& state) {
    const std::vector<std::string> f = split(state, ',');
    // The third field needs a polarity and a switch character at its end; a shorter state is
    // printed as it came.
    if (f.size() < 3 || f[2].size() < 2) return kind + " " + state;
    const std::string angle = f[2].substr(0, f[2].size() - 2);
    const char* arrows[] = {">", "^", "<", "v"};
    // Brings negative and large angles into 0 to 359 first: -90 becomes 270, and 270 / 90 picks
    // arrow 3, "v".
    const int a = ((std::stoi(angle) % 360) + 360) % 360 / 90;
    std::string out = kind + "(" + f[0] + "," + f[1] + ")" + arrows[a];
    if (kind != "RP" && kind != "Switcher" && kind != "Swapper")
        out += f[2][f[2].size() - 2] == 'r' ? "red" : "green";
    if (f[2].back() == '-') out += " off";
    return out;
}

}  // namespace

std::string Trace::line(const std::string& stop, const levelsearch::Machine& byNumber) {
    const std::vector<std::string> parts = split(stop, '|');
    if (parts.size() < 2) return stop;
    // The first part counts units from 0, so "1|..." is printed as unit 2.
    std::string out = "unit " + std::to_string(std::stoi(parts[0]) + 1) + " next:";
    const std::vector<std::string> units = split(parts[1], ';');
    for (std::size_t i = 0; i < units.size(); ++i)
        if (!units[i].empty())
            out += " " + unitText(i < byNumber.size() ? byNumber[i].kind : "?", units[i]);
    out += " | cells";
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::vector<std::string> c = split(parts[i], ',');
        if (c.size() >= 2) out += " (" + c[0] + "," + c[1] + ")";
    }
    return out;
}

std::string Trace::of(levelsearch::Judge& judge, const LevelScene::Level& level) {
    std::vector<std::string> stops;
    const levelsearch::Verdict v = judge.run(level, level.solution, 1.f, {nullptr, &stops});
    levelsearch::Machine byNumber = level.solution;
    std::stable_sort(byNumber.begin(), byNumber.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    std::string out;
    for (std::size_t i = 0; i < stops.size(); ++i)
        out += std::to_string(i + 1) + " " + line(stops[i], byNumber) + "\n";
    out += v.solved() ? "solved" : "not solved";
    return out + " after " + std::to_string(v.actions) + " actions, " + std::to_string(v.collects) +
           " cells\n";
}

}  // namespace cw::levelgen
