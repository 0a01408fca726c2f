/*
 * Scans a board from y = 11 down to 3, left to right, and collects the matching places.
 */
#include "tools/levelgen/Board.h"

namespace cw::levelgen {

std::vector<Place> Board::places(std::string_view of) const {
    std::vector<Place> out;
    for (int y = kBottom + kRows - 1; y >= kBottom; --y)
        for (int x = 1; x <= kColumns; ++x)
            if (of.find(at({x, y})) != std::string_view::npos) out.push_back({x, y});
    return out;
}

}  // namespace cw::levelgen
