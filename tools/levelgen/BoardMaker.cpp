/*
 * Builds a board in passes that share one random engine: make() draws a cell count, blob() grows
 * the '.' cells, then one becomes 'G', one 'C' and some '#'. Each mark is drawn from the cells
 * still '.', so it never covers an earlier one. The order of the draws decides the result, so
 * adding or moving one changes the board a seed gives.
 */
#include "tools/levelgen/BoardMaker.h"

#include <algorithm>
#include <cstdlib>

namespace cw::levelgen {

namespace {

constexpr Place kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

int distance(Place a, Place b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

// The places at least `steps` from `from`, or the farthest there are.
std::vector<Place> farthest(const std::vector<Place>& all, Place from, int steps) {
    // With steps 5 but nothing farther than 3, the limit drops to 3, so the result is empty only
    // when `all` is.
    int most = 0;
    for (Place p : all) most = std::max(most, distance(p, from));
    std::vector<Place> out;
    for (Place p : all)
        if (distance(p, from) >= std::min(steps, most)) out.push_back(p);
    return out;
}

}  // namespace

// `from` must not be empty: size() - 1 would wrap round to a huge index.
Place BoardMaker::pick(std::mt19937_64& random, const std::vector<Place>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// Grows the blob one neighbour at a time, so it is connected whatever the draw.
Board BoardMaker::blob(std::mt19937_64& random, int cells) {
    Board board;
    // The middle of the 7 by 9 board.
    board.set({4, 7}, '.');
    for (int n = 1; n < cells; ++n) {
        std::vector<Place> edge;
        for (Place p : board.places("."))
            for (Place s : kSteps) {
                const Place q{p.x + s.x, p.y + s.y};
                // A place touching several blob cells is listed once, so each neighbour is equally
                // likely.
                if (Board::inside(q) && board.at(q) == ' ' &&
                    std::find(edge.begin(), edge.end(), q) == edge.end())
                    edge.push_back(q);
            }
        if (edge.empty()) break;
        board.set(pick(random, edge), '.');
    }
    return board;
}

Board BoardMaker::make(std::mt19937_64& random, const Size& size) {
    const int cells = std::uniform_int_distribution<int>(
        std::max(size.minCells, 4), std::max(size.minCells, size.maxCells))(random);
    Board board = blob(random, std::min(cells, Board::kColumns * Board::kRows));
    const std::vector<Place> all = board.places(".");
    const Place generator = pick(random, all);
    board.set(generator, 'G');
    board.set(pick(random, farthest(board.places("."), generator, size.minDistance)), 'C');
    const int obstacles = std::uniform_int_distribution<int>(0, size.maxObstacles)(random);
    for (int i = 0; i < obstacles; ++i) {
        const std::vector<Place> free = board.places(".");
        // Keeps 4 plain cells: a blob of 12 has 10 left after 'G' and 'C', so at most 6 obstacles
        // fit.
        if (free.size() <= 4) break;
        board.set(pick(random, free), '#');
    }
    return board;
}

}  // namespace cw::levelgen
