/*
 * Produces candidate levels by running independent attempts on a pool of threads. An attempt
 * passes its level through a fixed chain: start board, climb, minimising, board cover, palette,
 * proof, reference figures, hints and pin. Each stage uses what the earlier ones settled, and a
 * failing stage ends the attempt with a reason. The threads share an index counter, a success
 * counter and two collections behind a mutex. After they join, the successes are sorted by index,
 * cut to the wanted count, written out and sorted by difficulty.
 */
#include "tools/levelgen/Generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "tools/levelgen/CandidateFile.h"
#include "tools/levelgen/HintMaker.h"
#include "tools/levelgen/Minimiser.h"
#include "tools/levelpins/LevelPin.h"

namespace cw::levelgen {

namespace {

// A seed sequence keeps 32 bits of each value, so both numbers are split into halves. Without the
// upper halves, seeds 1 and 4294967297 would give the same draws.
std::mt19937_64 engine(std::uint64_t seed, std::uint64_t index) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                      static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(index >> 32)};
    return std::mt19937_64(seq);
}

}  // namespace

LevelScene::Level Generator::startLevel(std::mt19937_64& random) const {
    LevelScene::Level level;
    if (options_.from) {
        level = *options_.from;
        // These describe the motif's own solution and would be out of date once a new one is
        // found. The motif's solution stays until the minimised machine replaces it.
        level.hints.clear();
        level.reference.reset();
        level.pin.clear();
    } else {
        level.board = BoardMaker::make(random, options_.board).rows();
    }
    level.number = options_.number;
    level.palette = options_.kinds;
    return level;
}

bool Generator::holdsNeeds(const Machine& machine) const {
    // With no needed kinds this is true for any machine.
    return std::all_of(options_.need.begin(), options_.need.end(), [&](const std::string& kind) {
        return std::any_of(machine.begin(), machine.end(),
                           [&](const LevelScene::Unit& u) { return u.kind == kind; });
    });
}

// The reference's kinds, and decoys drawn from the allowed kinds.
std::map<std::string, int> Generator::palette(const Machine& machine,
                                              std::mt19937_64& random) const {
    std::map<std::string, int> out;
    for (const LevelScene::Unit& u : machine) ++out[u.kind];
    std::vector<std::string> kinds;
    // A kind whose limit is 0 is not offered as a decoy.
    for (const auto& [kind, most] : options_.kinds)
        if (most > 0) kinds.push_back(kind);
    // Each draw raises one count by one and may hit a kind the solution already uses. With two
    // units of one kind and one decoy, the palette holds either three of that kind, or two of it
    // and one of another.
    for (int i = 0; i < options_.decoys && !kinds.empty(); ++i)
        ++out[kinds[std::uniform_int_distribution<std::size_t>(0, kinds.size() - 1)(random)]];
    return out;
}

std::optional<Candidate> Generator::attempt(levelsearch::Judge& judge, std::uint64_t index,
                                            std::string& why) const {
    const auto start = std::chrono::steady_clock::now();
    std::mt19937_64 random = engine(options_.seed, index);
    Candidate c;
    c.attempt = index;
    // An alias into the candidate, so each later stage edits the level that is finally returned.
    LevelScene::Level& level = c.level;
    level = startLevel(random);

    Climber climber(
        judge, level,
        {options_.kinds, options_.minUnits, options_.maxUnits, options_.restarts, options_.steps},
        random);
    std::optional<Machine> solving =
        climber.climb(options_.from ? options_.from->solution : Machine{});
    c.climbRuns = climber.runs();
    // The climb scores at one speed only, so the machine is checked here at both speeds before it
    // is minimised.
    if (!solving || !Minimiser::solves(judge, level, *solving)) {
        why = "no machine found";
        return std::nullopt;
    }
    level.solution = Minimiser::minimise(judge, level, *solving);
    // Checked after minimising, because that step may drop a needed unit or go below the smallest
    // size.
    if (!holdsNeeds(level.solution) ||
        static_cast<int>(level.solution.size()) < options_.minUnits) {
        why = "the needed units or sizes are not there after minimising";
        return std::nullopt;
    }
    if (!coverFootprint(judge, level)) {
        why = "the run leaves the board";
        return std::nullopt;
    }
    // The palette must be set before the proof, which tests the level with needed kinds set to 0
    // in it.
    level.palette = palette(level.solution, random);

    // One search thread for each prover, since the attempts already run in parallel.
    Prover prover(judge, options_.content, 1, options_.need);
    c.proof = prover.prove(level);
    if (!c.proof.ok) {
        why = "proof: " + c.proof.why;
        return std::nullopt;
    }
    // The proof may have added obstacles, so the reference actions are measured afterwards, on the
    // final board and at speed 1.
    const levelsearch::Verdict slow = judge.run(level, level.solution, 1.f);
    level.reference = SolutionFigures{slow.actions, static_cast<int>(level.solution.size()), 0};
    level.hints = HintMaker::make(judge, level, options_.need, random);
    // An empty list is normal for a single unit, which gets no hints. For two or more units it
    // means that no draw passed.
    if (level.solution.size() >= 2 && level.hints.empty()) {
        why = "every draw of hints gives it away";
        return std::nullopt;
    }
    const LevelPin::Run pinned = LevelPin::solve(level, options_.content);
    if (!pinned.solved) {
        why = "pin: " + pinned.why;
        return std::nullopt;
    }
    // Set last, when the board, palette, solution, reference and hints are final.
    level.pin = pinned.pin;
    c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return c;
}

// Board cells under every place the reference's cells rest on, so that no cell is seen lying
// off the board; the run is the same (units test cells, units and blocks only). Units moved
// off the board are left there: a board cell under one would let a player set it there.
bool Generator::coverFootprint(levelsearch::Judge& judge, LevelScene::Level& level) const {
    levelsearch::Footprint footprint;
    judge.run(level, level.solution, 1.f, {&footprint, nullptr});
    Board board(level.board);
    for (const auto& [x, y] : footprint) {
        if (!Board::inside({x, y})) return false;
        if (board.at({x, y}) == ' ') board.set({x, y}, '.');
    }
    // The changed board is stored first, so that the check below judges the solution on it.
    level.board = board.rows();
    return Minimiser::solves(judge, level, level.solution);
}

void Generator::write(Candidate& c) const {
    if (options_.out.empty()) return;
    std::filesystem::create_directories(options_.out);
    // Seed and attempt are both in the name, so runs with different seeds can share a folder: seed
    // 1 and attempt 17 give candidate_1_17.json.
    c.file = options_.out / ("candidate_" + std::to_string(options_.seed) + "_" +
                             std::to_string(c.attempt) + ".json");
    std::ofstream(c.file) << CandidateFile::text(
        c.level, "A candidate of tools/levelgen (seed " + std::to_string(options_.seed) +
                     ", attempt " + std::to_string(c.attempt) +
                     "): read it, name its idea in a title, prove it with levelsearch.");
}

std::vector<Candidate> Generator::run() const {
    std::atomic<std::uint64_t> next{0};
    std::atomic<int> found{0};
    std::mutex lock;
    std::vector<Candidate> kept;
    std::map<std::string, int> dropped;  // why attempts were given up, and how often
    auto work = [&] {
        levelsearch::Judge judge(options_.content);
        // Indices are handed out in rising order, and a claimed index is finished even when the
        // count is reached meanwhile. So no index below a claimed one is left untried, which lets
        // the lowest successes be picked later.
        for (std::uint64_t i;
             found < options_.count &&
             (i = next.fetch_add(1)) < static_cast<std::uint64_t>(options_.attempts);) {
            std::string why;
            std::optional<Candidate> c = attempt(judge, i, why);
            // The lock is taken after the attempt, so the long work runs in parallel and only the
            // bookkeeping waits.
            std::lock_guard guard(lock);
            if (!c) {
                ++dropped[why];
                continue;
            }
            ++found;
            std::fprintf(stderr, "levelgen: attempt %llu kept, %zu units\n",
                         static_cast<unsigned long long>(i), c->level.solution.size());
            kept.push_back(std::move(*c));
        }
    };
    { levelsearch::Judge first(options_.content); }  // registers the component types once
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, options_.threads); ++t) pool.emplace_back(work);
    // Joining comes before the collections are read, as the code below uses them without the lock.
    for (std::thread& t : pool) t.join();

    for (const auto& [why, times] : dropped)
        std::fprintf(stderr, "levelgen: %d attempts dropped: %s\n", times, why.c_str());
    // Threads finish in varying order and may keep more than wanted, so sorting by index must come
    // before the cut. With a count of 1, if attempt 5 succeeds before attempt 4 does, 4 is still
    // the one returned.
    std::sort(kept.begin(), kept.end(),
              [](const Candidate& a, const Candidate& b) { return a.attempt < b.attempt; });
    if (static_cast<int>(kept.size()) > options_.count)
        kept.resize(static_cast<std::size_t>(options_.count));
    for (Candidate& c : kept) write(c);
    std::sort(kept.begin(), kept.end(), Candidate::easier);
    return kept;
}

}  // namespace cw::levelgen
