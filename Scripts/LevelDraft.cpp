/*
 * Turns a level draft into store strings and a one-line level code and back, and one way only into
 * level file text. The board is a single string that fresh, painting, loading and importing keep
 * at 63 characters, so a position can be addressed by arithmetic. Changing the board or an
 * allowance drops the solution, since that machine was proved against the old level. load and
 * fromCode both start from fresh() and overwrite it: load quietly keeps the default for data it
 * cannot use, while fromCode stops with a reason.
 */
#include "Scripts/LevelDraft.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Scripts/BoardRecord.h"
#include "Scripts/MachineCode.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

constexpr int kColumns = BoardRecord::kMaxX - BoardRecord::kMinX + 1;
constexpr int kRows = BoardRecord::kMaxY - BoardRecord::kMinY + 1;
constexpr const char* kBoardKey = "EditorBoard";
constexpr const char* kPaletteKey = "EditorPalette";
constexpr const char* kSolutionKey = "EditorSolution";
// The order matters as well as the set: a character's place here is its value in a level code
// (space 0, '.' 1, '#' 2, 'G' 3, 'C' 4), so reordering would change what existing codes mean.
constexpr std::string_view kPaintable = " .#GC";

// Index into the board text: the top row (y = 11) first.
std::size_t indexOf(int x, int y) {
    // (2, 7) gives (11 - 7) * 7 + (2 - 1) = 29. Off the board the result may name another position
    // or none, so callers ask onBoard first.
    return static_cast<std::size_t>((BoardRecord::kMaxY - y) * kColumns + (x - BoardRecord::kMinX));
}

bool onBoard(int x, int y) {
    return x >= BoardRecord::kMinX && x <= BoardRecord::kMaxX && y >= BoardRecord::kMinY &&
           y <= BoardRecord::kMaxY;
}

std::optional<std::string> oneOf(const std::string& board, char c, const char* name) {
    const auto n = std::count(board.begin(), board.end(), c);
    if (n == 0) return std::string("no ") + name;
    if (n > 1) return std::to_string(n) + " " + name + "s";
    return std::nullopt;
}

// The ordered JSON type keeps the fields in the order they are added here. Fields that do not
// apply are left out: facing for a Swapper, color for a kind without polarity, points when there
// are none.
nlohmann::ordered_json unitJson(const LevelScene::Unit& u) {
    nlohmann::ordered_json j{{"kind", u.kind}, {"x", u.x}, {"y", u.y}};
    if (u.kind != "Swapper") j["facing"] = u.facing;
    if (unitKindNamed(u.kind)->colour == UnitKind::Colour::Polarity)
        j["color"] = u.green ? "Green" : "Red";
    j["number"] = u.number;
    if (!u.points.empty()) {
        j["points"] = nlohmann::ordered_json::array();
        for (const LevelScene::SwapPoint& p : u.points)
            j["points"].push_back(
                {{"x", p.x}, {"y", p.y}, {"sign", p.arrow ? "arrow" : "dot"}, {"angle", p.angle}});
    }
    return j;
}

constexpr std::string_view kCodePrefix = "CWL1:";
// Two positions to a letter, rounded up: (63 + 1) / 2 = 32 letters, the last one carrying a single
// position.
constexpr std::size_t kBoardLetters = (kColumns * kRows + 1) / 2;
constexpr std::size_t kCheckLetters = 3;
const int kKinds = static_cast<int>(kPaintable.size());

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

int paintValue(char c) {
    return static_cast<int>(kPaintable.find(c));
}

}  // namespace

// The parts follow each other without separators. fromCode can still cut them apart because the
// prefix, board, allowances and check letters have fixed lengths and the units take what is left.
std::string LevelDraft::code() const {
    std::string out(kCodePrefix);
    for (std::size_t i = 0; i < board.size(); i += 2) {
        // Two characters make a two-digit number in base 5: ".#" is 1 * 5 + 2 = 7, and the highest
        // pair is 24. The 63rd position has no partner, so 0 fills its second half.
        const int second = i + 1 < board.size() ? paintValue(board[i + 1]) : 0;
        out += MachineCode::letter(paintValue(board[i]) * kKinds + second);
    }
    for (int n : allowances) out += MachineCode::letter(n);
    // A solution that does not decode adds no letters; the code then carries the level without a
    // machine.
    const auto decoded = MachineCode::decode(solution);
    if (const auto* proved = std::get_if<MachineCode::Decoded>(&decoded)) {
        const auto letters = MachineCode::letters(proved->machine);
        if (const auto* text = std::get_if<std::string>(&letters)) out += *text;
    }
    return MachineCode::sign(out);
}

std::variant<LevelDraft::Imported, std::string> LevelDraft::fromCode(std::string_view code) {
    code = trimmed(code);
    if (!code.starts_with("CWL")) return std::string("that is not a level code");
    if (!code.starts_with(kCodePrefix)) return std::string("unknown level code version");
    // A minimum, as there may be no units. It has to be checked before the cutting and indexing
    // below, which count on that many letters being there.
    const std::size_t least =
        kCodePrefix.size() + kBoardLetters + kUnitKinds.size() + kCheckLetters;
    if (code.size() < least) return std::string("the code is damaged or cut short");
    if (!MachineCode::signedRight(code)) return std::string("the code's checksum does not match");
    Imported in{fresh(), {}};
    std::string_view letters =
        code.substr(kCodePrefix.size(), code.size() - kCodePrefix.size() - kCheckLetters);
    for (std::size_t i = 0; i < kBoardLetters; ++i) {
        const int v = MachineCode::letterValue(letters[i]);
        // A letter can stand for more than the 25 pairs of board characters, so the range is
        // checked before indexing. 7 splits into 7 / 5 = 1 and 7 % 5 = 2, which gives back ".#".
        if (v < 0 || v >= kKinds * kKinds) return std::string("the code is damaged or cut short");
        in.draft.board[2 * i] = kPaintable[static_cast<std::size_t>(v / kKinds)];
        if (2 * i + 1 < in.draft.board.size())
            in.draft.board[2 * i + 1] = kPaintable[static_cast<std::size_t>(v % kKinds)];
    }
    letters.remove_prefix(kBoardLetters);
    for (std::size_t k = 0; k < kUnitKinds.size(); ++k) {
        const int n = MachineCode::letterValue(letters[k]);
        if (n < 0 || n > kMostAllowed) return std::string("the code is damaged or cut short");
        in.draft.allowances[k] = n;
    }
    auto machine = MachineCode::machineOfLetters(letters.substr(kUnitKinds.size()));
    if (!machine) return std::string("the code is damaged or cut short");
    in.machine = std::move(*machine);
    return in;
}

LevelDraft LevelDraft::fresh() {
    LevelDraft d;
    d.board.assign(static_cast<std::size_t>(kColumns * kRows), '.');
    d.paint(2, 7, 'G');
    d.paint(6, 7, 'C');
    return d;
}

LevelDraft LevelDraft::load(Store& store) {
    LevelDraft d = fresh();
    const std::string board = store.getString(kBoardKey, "");
    // A board that is not one the editor wrote is left for a fresh one.
    const bool whole =
        board.size() == d.board.size() && board.find_first_not_of(kPaintable) == std::string::npos;
    if (whole) d.board = board;
    const std::string palette = store.getString(kPaletteKey, "");
    // A stored palette that is too short, or has something other than a digit in a place, leaves
    // the kinds concerned at 0.
    for (std::size_t i = 0; i < d.allowances.size() && i < palette.size(); ++i)
        if (palette[i] >= '0' && palette[i] <= '9') d.allowances[i] = palette[i] - '0';
    d.solution = store.getString(kSolutionKey, "");
    return d;
}

void LevelDraft::save(Store& store) const {
    store.setString(kBoardKey, board);
    std::string palette;
    // One character for each kind, which works only while an allowance is a single digit;
    // kMostAllowed keeps it so.
    for (int n : allowances) palette += static_cast<char>('0' + n);
    store.setString(kPaletteKey, palette);
    store.setString(kSolutionKey, solution);
}

char LevelDraft::at(int x, int y) const {
    return onBoard(x, y) ? board[indexOf(x, y)] : '\0';
}

bool LevelDraft::paint(int x, int y, char what) {
    if (!onBoard(x, y) || kPaintable.find(what) == std::string_view::npos) return false;
    char& c = board[indexOf(x, y)];
    // Painting a position with what it already holds changes nothing, so the solution survives it.
    if (c != what) solution.clear();
    c = what;
    return true;
}

void LevelDraft::raiseAllowance(const UnitKind& kind) {
    int& n = allowances[unitKindIndex(kind)];
    n = n >= kMostAllowed ? 0 : n + 1;
    solution.clear();
}

std::optional<std::string> LevelDraft::fault() const {
    if (auto why = oneOf(board, 'G', "generator")) return why;
    if (auto why = oneOf(board, 'C', "collector")) return why;
    if (std::all_of(allowances.begin(), allowances.end(), [](int n) { return n == 0; }))
        return std::string("the palette allows no unit");
    return std::nullopt;
}

LevelScene::Level LevelDraft::level(int number) const {
    LevelScene::Level level;
    level.number = number;
    for (int row = 0; row < kRows; ++row)
        level.board.push_back(board.substr(static_cast<std::size_t>(row * kColumns), kColumns));
    for (const UnitKind& kind : kUnitKinds)
        if (int n = allowances[unitKindIndex(kind)]) level.palette[std::string(kind.name)] = n;
    const auto decoded = MachineCode::decode(solution);
    if (const auto* code = std::get_if<MachineCode::Decoded>(&decoded))
        level.solution = MachineCode::unitsOf(code->machine);
    return level;
}

std::string LevelDraft::levelFile(int number) const {
    const LevelScene::Level made = level(number);
    // Judged by the decoded units and not by the solution text: a text that does not decode counts
    // as unsolved too.
    if (made.solution.empty()) throw std::logic_error("an unsolved level has no level file");
    nlohmann::ordered_json j{{"number", number}, {"board", made.board}};
    j["palette"] = nlohmann::ordered_json::object();
    for (const auto& [kind, n] : made.palette) j["palette"][kind] = n;
    j["solution"] = nlohmann::ordered_json::array();
    for (const LevelScene::Unit& u : made.solution) j["solution"].push_back(unitJson(u));
    // The first line is a comment, which strict JSON does not allow, so whoever parses this text
    // must have comments ignored.
    return "// Made in the level editor.\n" + j.dump(2) + "\n";
}

}  // namespace cw
