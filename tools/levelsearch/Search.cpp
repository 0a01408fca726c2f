/*
 * Searches by counting: unitChoices lists every placed unit the palette allows, and a machine of a
 * given size is a number written in base choices.size(), one digit for each unit. searchSize lets
 * its threads draw ranges of these numbers from a shared atomic counter; decode turns a number
 * into a machine or rejects it, and the thread's own judge plays what is left. search does this
 * for each size in ascending order, which shortest relies on. Solutions are sorted by number at
 * the end, so the examples do not depend on thread timing.
 */
#include "tools/levelsearch/Search.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "Scripts/UnitKind.h"

namespace cw::levelsearch {

namespace {

constexpr int kFacings[] = {0, 90, 180, 270};

// decode rejects a machine with none of these kinds, so a kind that can change a cell's place but
// is not listed here would lose solutions without a sign.
bool movesCells(const std::string& kind) {
    return kind == "Pusher" || kind == "Rotator" || kind == "Mover";
}

// An unknown kind counts as having no polarity.
bool hasPolarity(const std::string& kind) {
    const UnitKind* k = unitKindNamed(kind);
    return k && k->colour == UnitKind::Colour::Polarity;
}

struct Position {
    int x, y;
};

// Board positions whose character is one of `of`.
std::vector<Position> positions(const LevelScene::Level& level, std::string_view of) {
    // Rows are stored from the top while y grows upwards, and x starts at 1: row 3, column 2
    // becomes x = 3, y = 8.
    std::vector<Position> out;
    for (int r = 0; r < static_cast<int>(level.board.size()); ++r)
        for (int c = 0; c < static_cast<int>(level.board[r].size()); ++c)
            if (of.find(level.board[r][c]) != std::string_view::npos)
                out.push_back({c + 1, 11 - r});
    return out;
}

// Every sign a swap point can show.
std::vector<LevelScene::SwapPoint> signsAt(Position p) {
    // Five signs for each point: none, or an arrow at one of the four angles.
    std::vector<LevelScene::SwapPoint> out{{p.x, p.y, false, 0}};
    for (int angle : kFacings) out.push_back({p.x, p.y, true, angle});
    return out;
}

// Swapping is symmetric: the unit on either point goes to the other, each taking the sign of
// the point it arrives on, so a pair of points is taken in one order only.
void addSwappers(std::vector<LevelScene::Unit>& out, const LevelScene::Level& level, Position at) {
    const std::vector<Position> board = positions(level, ".#GC");
    // Starting j after i takes each pair once. Every pair comes with 5 * 5 signs, so 4 points give
    // 6 * 25 = 150 Swappers for one position.
    for (std::size_t i = 0; i < board.size(); ++i)
        for (std::size_t j = i + 1; j < board.size(); ++j)
            for (const auto& one : signsAt(board[i]))
                for (const auto& two : signsAt(board[j])) {
                    LevelScene::Unit u;
                    u.kind = "Swapper";
                    u.x = at.x;
                    u.y = at.y;
                    u.points = {one, two};
                    out.push_back(std::move(u));
                }
}

// Turns a flat index into a machine; false when the machine is not one the search runs.
bool decode(std::uint64_t index, int size, const std::vector<LevelScene::Unit>& choices,
            const LevelScene::Level& level, Machine& machine) {
    // The lowest digit is the first unit. With 5 choices and size 2, index 13 gives choices[3]
    // then choices[2], and index 17 gives the same two in the other order, a different machine.
    // After a false return the machine may be half filled; the next call clears it.
    machine.clear();
    bool moves = false;
    std::map<std::string, int> used;
    for (int i = 0; i < size; ++i) {
        const LevelScene::Unit& u = choices[index % choices.size()];
        index /= choices.size();
        for (const LevelScene::Unit& other : machine)
            if (other.x == u.x && other.y == u.y) return false;
        // The unit is counted before the comparison, so an allowance of 1 rejects the second of
        // its kind.
        const auto allowed = level.palette.find(u.kind);
        if (++used[u.kind] > (allowed == level.palette.end() ? 0 : allowed->second)) return false;
        moves = moves || movesCells(u.kind);
        machine.push_back(u);
        // The number comes from the place in the order, since the shared choices carry none of
        // their own.
        machine.back().number = i + 1;
    }
    return moves;
}

// Integer multiplication keeps the count exact, where the double of std::pow would round beyond
// 2^53. The result has to fit in 64 bits.
std::uint64_t power(std::uint64_t base, int exponent) {
    std::uint64_t out = 1;
    for (int i = 0; i < exponent; ++i) out *= base;
    return out;
}

SizeResult searchSize(const LevelScene::Level& level, int size,
                      const std::vector<LevelScene::Unit>& choices, int threads,
                      const std::filesystem::path& content, std::size_t examples) {
    SizeResult result;
    result.units = size;
    const std::uint64_t total = power(choices.size(), size);
    constexpr std::uint64_t kChunk = 64;
    std::atomic<std::uint64_t> next{0}, tried{0}, solutions{0}, undecided{0};
    std::mutex found;
    std::vector<std::pair<std::uint64_t, Machine>> solved;  // by index, to keep a stable order

    auto work = [&] {
        // Made inside the thread, because a judge hears the bus of the thread it lives on.
        Judge judge(content);
        Machine machine;
        // fetch_add gives each range to one thread only, and min trims the last: a total of 100 is
        // split into 0 to 63 and 64 to 99.
        for (std::uint64_t from; (from = next.fetch_add(kChunk)) < total;)
            for (std::uint64_t i = from; i < std::min(total, from + kChunk); ++i) {
                // Rejected indices are not counted as tried.
                if (!decode(i, size, choices, level, machine)) continue;
                ++tried;
                const Verdict v = judge.run(level, machine);
                if (v.end == Verdict::End::Idle) ++undecided;
                // A solution at the fastest speed must hold at speed 1 too.
                if (!v.solved() || !judge.run(level, machine, 1.f).solved()) continue;
                ++solutions;
                // Taken after both runs, so threads wait for each other just while storing a
                // solution. The machine is copied, leaving the local one free for reuse.
                std::lock_guard lock(found);
                solved.emplace_back(i, machine);
            }
    };
    // The component registry is filled by the first game made; make it before the threads.
    { Judge first(content); }
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(threads, 1); ++t) pool.emplace_back(work);
    // After the joins no thread writes to solved, so it is read below without the lock.
    for (std::thread& t : pool) t.join();

    std::sort(solved.begin(), solved.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < std::min(examples, solved.size()); ++i)
        result.examples.push_back(solved[i].second);
    result.tried = tried;
    result.solutions = solutions;
    result.undecided = undecided;
    return result;
}

}  // namespace

std::uint64_t SearchResult::tried() const {
    std::uint64_t n = 0;
    for (const SizeResult& s : sizes) n += s.tried;
    return n;
}

// The first hit is the smallest because sizes ascend. No value means none was found in the sizes
// searched, not that none exists.
std::optional<int> SearchResult::shortest() const {
    for (const SizeResult& s : sizes)
        if (s.solutions > 0) return s.units;
    return std::nullopt;
}

// The nesting order here fixes the meaning of every index, and so which solutions become the
// examples. For 10 free positions a kind with polarity gives 80 choices, and one without gives 40.
std::vector<LevelScene::Unit> unitChoices(const LevelScene::Level& level) {
    std::vector<LevelScene::Unit> out;
    const std::vector<Position> free = positions(level, ".");
    for (const UnitKind& kind : kUnitKinds) {
        const std::string name(kind.name);
        const auto allowed = level.palette.find(name);
        if (allowed == level.palette.end() || allowed->second <= 0) continue;
        for (Position p : free) {
            if (name == "Swapper") {
                addSwappers(out, level, p);
                continue;
            }
            for (int facing : kFacings)
                for (bool green : {false, true}) {
                    // Without this skip a kind with no polarity would be listed twice, and its
                    // machines would be run and counted twice.
                    if (green && !hasPolarity(name)) continue;
                    LevelScene::Unit u;
                    u.kind = name;
                    u.x = p.x;
                    u.y = p.y;
                    u.facing = facing;
                    u.green = green;
                    out.push_back(std::move(u));
                }
        }
    }
    return out;
}

SearchResult search(const LevelScene::Level& level, int maxUnits, int threads,
                    const std::filesystem::path& content, std::size_t examples) {
    SearchResult result;
    const std::vector<LevelScene::Unit> choices = unitChoices(level);
    // With nothing to place, sizes stays empty: tried gives 0 and shortest no value.
    if (choices.empty()) return result;
    // Larger sizes are searched even after a smaller one has solved the level, so each size gets
    // its own counts.
    for (int size = 1; size <= maxUnits; ++size)
        result.sizes.push_back(searchSize(level, size, choices, threads, content, examples));
    return result;
}

nlohmann::json unitJson(const LevelScene::Unit& unit) {
    nlohmann::json j{{"kind", unit.kind}, {"x", unit.x}, {"y", unit.y}};
    if (unit.kind != "Swapper") j["facing"] = unit.facing;
    if (hasPolarity(unit.kind)) j["color"] = unit.green ? "Green" : "Red";
    j["number"] = unit.number;
    if (!unit.points.empty()) {
        j["points"] = nlohmann::json::array();
        for (const LevelScene::SwapPoint& p : unit.points) {
            nlohmann::json point{{"x", p.x}, {"y", p.y}};
            // The comma joins both assignments under the one if, so a point without an arrow is
            // written with x and y alone.
            if (p.arrow) point["sign"] = "arrow", point["angle"] = p.angle;
            j["points"].push_back(point);
        }
    }
    return j;
}

}  // namespace cw::levelsearch
