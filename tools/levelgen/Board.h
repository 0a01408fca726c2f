#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cw::levelgen {

// A board position: x = 1 to 7 from the left, y = 3 to 11 from the bottom.
struct Place {
    int x = 0, y = 0;
    bool operator==(const Place&) const = default;
};

// The rows of a level board (9 strings of 7, the top row first), read and written by place.
class Board {
public:
    static constexpr int kColumns = 7, kRows = 9, kBottom = 3;

    Board() : rows_(kRows, std::string(kColumns, ' ')) {}
    explicit Board(std::vector<std::string> rows) : rows_(std::move(rows)) {}

    static bool inside(Place p) {
        return p.x >= 1 && p.x <= kColumns && p.y >= kBottom && p.y < kBottom + kRows;
    }
    char at(Place p) const { return inside(p) ? rows_[row(p)][column(p)] : ' '; }
    void set(Place p, char c) { rows_[row(p)][column(p)] = c; }
    // Every place holding one of `of`, top row first.
    std::vector<Place> places(std::string_view of) const;
    const std::vector<std::string>& rows() const { return rows_; }

private:
    static std::size_t row(Place p) { return static_cast<std::size_t>(kBottom + kRows - 1 - p.y); }
    static std::size_t column(Place p) { return static_cast<std::size_t>(p.x - 1); }

    std::vector<std::string> rows_;
};

}  // namespace cw::levelgen
