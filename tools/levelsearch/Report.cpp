/*
 * Runs a level's reference solution and a search for other machines, gathers the results in one
 * JSON object, and turns that object into reasons for failure. examine drives it: one judge plays
 * the reference and then the asked minus and hint checks at speed 1, and after that the search
 * works with judges of its own. faults reads nothing but the JSON, so it serves a report taken
 * from the cache as well as a new one. The key names are therefore a contract between the
 * functions that write them and faults.
 */
#include "tools/levelsearch/Report.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <stdexcept>

#include "tools/levelsearch/Judge.h"
#include "tools/levelsearch/Search.h"

namespace cw::levelsearch {

namespace {

nlohmann::json machineJson(const Machine& machine) {
    nlohmann::json out = nlohmann::json::array();
    for (const LevelScene::Unit& u : machine) out.push_back(unitJson(u));
    return out;
}

// The units of the solution at these places, numbered as the solution numbers them.
Machine pieces(const LevelScene::Level& level, const std::set<int>& places) {
    // Places count from 0. The set gives each unit once in ascending order, and a place outside
    // the solution is dropped.
    Machine out;
    for (int i : places)
        if (i >= 0 && i < static_cast<int>(level.solution.size())) out.push_back(level.solution[i]);
    return out;
}

// The solutions of all sizes go into one flat list, smaller machines first. It holds just the kept
// examples, so solution_counts, keyed by size as a string, can be higher than the list is long.
nlohmann::json searchJson(const SearchResult& result) {
    nlohmann::json j;
    const std::optional<int> shortest = result.shortest();
    j["shortest_found"] = shortest ? nlohmann::json(*shortest) : nlohmann::json(nullptr);
    j["machines_tried"] = result.tried();
    j["solutions"] = nlohmann::json::array();
    j["solution_counts"] = nlohmann::json::object();
    std::uint64_t undecided = 0;
    for (const SizeResult& s : result.sizes) {
        for (const Machine& m : s.examples) j["solutions"].push_back(machineJson(m));
        j["solution_counts"][std::to_string(s.units)] = s.solutions;
        undecided += s.undecided;
    }
    j["undecided"] = undecided;
    return j;
}

// Lists places in the solution counted from 0, not unit numbers: if the third unit is idle, the
// result is [2]. The units left keep their numbers, so their order of action stays the same.
nlohmann::json minusJson(Judge& judge, const LevelScene::Level& level) {
    nlohmann::json solvedWithout = nlohmann::json::array();
    for (std::size_t i = 0; i < level.solution.size(); ++i) {
        Machine m = level.solution;
        m.erase(m.begin() + static_cast<long>(i));
        if (judge.run(level, m, 1.f).solved()) solvedWithout.push_back(i);
    }
    return {{"ok", solvedWithout.empty()}, {"solved_without", solvedWithout}};
}

// A hint solves when the units it reveals, placed alone, solve the level. With three hints A, B, C
// the runs are A, AB, AC, B, BC, C; with two, just A and B.
nlohmann::json hintsJson(Judge& judge, const LevelScene::Level& level) {
    nlohmann::json solving = nlohmann::json::array();
    std::set<int> revealed;
    const auto& hints = level.hints;
    // Merging through a set places a unit named by both hints once, so it cannot collide with its
    // own copy.
    auto trySet = [&](std::vector<std::size_t> which) {
        std::set<int> places;
        nlohmann::json names = nlohmann::json::array();
        for (std::size_t h : which) {
            places.insert(hints[h].solution.begin(), hints[h].solution.end());
            names.push_back(hints[h].name);
        }
        if (judge.run(level, pieces(level, places), 1.f).solved()) solving.push_back(names);
    };
    for (std::size_t a = 0; a < hints.size(); ++a) {
        revealed.insert(hints[a].solution.begin(), hints[a].solution.end());
        trySet({a});
        if (hints.size() >= 3)
            for (std::size_t b = a + 1; b < hints.size(); ++b) trySet({a, b});
    }
    // A unit revealed by several hints counts once: hints {0} and {0, 1} on a solution of four
    // units give 0.5. An empty solution gives 0 instead of dividing by zero.
    const double share = level.solution.empty() ? 0.0
                                                : static_cast<double>(revealed.size()) /
                                                      static_cast<double>(level.solution.size());
    return {{"ok", solving.empty()}, {"solving", solving}, {"share", share}};
}

}  // namespace

LevelScene::Level readLevel(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    // The flags mean no callback, exceptions on, comments skipped, so malformed JSON throws just
    // as an unreadable file does.
    return LevelScene::parse(nlohmann::json::parse(in, nullptr, true, true), file.string());
}

// threads is left out because it changes how the work is shared, not which machines are found. An
// example is "units=2 minus without=Pusher".
std::string Question::text() const {
    std::string out = "units=" + std::to_string(units);
    if (minus) out += " minus";
    if (hints) out += " hints";
    if (without) out += " without=" + *without;
    return out;
}

nlohmann::json examine(const LevelScene::Level& level, const Question& question,
                       const std::filesystem::path& content) {
    const auto start = std::chrono::steady_clock::now();
    nlohmann::json report;
    report["level"] = level.number;
    report["reference_units"] = level.solution.size();
    {
        // The block ends this judge before search makes another on the same thread, as the bus
        // belongs to the thread.
        Judge judge(content);
        const Verdict reference = judge.run(level, level.solution, 1.f);
        // An empty solution is still run but never counts as solving.
        report["solved_by_reference"] = !level.solution.empty() && reference.solved();
        report["reference_actions"] = reference.actions;
        if (question.minus) report["minus"] = minusJson(judge, level);
        if (question.hints) report["hints"] = hintsJson(judge, level);
    }
    report.update(searchJson(search(level, question.units, question.threads, content)));
    if (question.without) {
        LevelScene::Level reduced = level;
        // An allowance of 0 and a missing entry mean the same to the search, so naming a kind the
        // palette lacks changes nothing.
        reduced.palette[*question.without] = 0;
        // Stops at the reference's size: with units=3 and a reference of two units, machines of
        // one and two are searched.
        const int upTo = std::min<int>(question.units, static_cast<int>(level.solution.size()));
        nlohmann::json w = searchJson(search(reduced, upTo, question.threads, content));
        w["kind"] = *question.without;
        w["units"] = upTo;
        report["without"] = w;
    }
    report["seconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

// An empty string means the report passes. A missing "ok" is read as false, so an incomplete check
// counts as failed.
std::string faults(const nlohmann::json& r) {
    std::string out;
    if (!r.value("solved_by_reference", false)) out += "the reference solution does not solve it\n";
    const auto& shortest = r.at("shortest_found");
    // A machine as large as the reference is accepted: against a reference of 3, a shortest of 3
    // passes and 2 does not.
    if (!shortest.is_null() && shortest.get<int>() < r.at("reference_units").get<int>())
        out += "a machine of " + shortest.dump() + " units solves it\n";
    // contains must come first, because operator[] on a const JSON object requires the key to
    // exist.
    if (r.contains("minus") && !r["minus"].value("ok", false))
        out += "the reference still solves it without unit " + r["minus"]["solved_without"].dump() +
               "\n";
    if (r.contains("hints") && !r["hints"].value("ok", false))
        out += "hints solve it: " + r["hints"]["solving"].dump() + "\n";
    if (r.contains("without") && !r["without"].at("shortest_found").is_null())
        out += "it is solved without " + r["without"].value("kind", "") + "\n";
    return out;
}

}  // namespace cw::levelsearch
