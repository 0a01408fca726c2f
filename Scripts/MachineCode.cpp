/*
 * Converts a machine to a line of text and back. A code is the prefix, the level, a colon, the
 * units' letters and three check letters computed over everything before them. encode sorts the
 * units by board position and collects letters in a Writer, which remembers a refusal instead of
 * stopping; decode checks the frame, the alphabet and the checksum before a Reader takes the
 * letters apart. Writing and reading must change together, since both rely on the same bit layout
 * and order. unitsOf and machineOf convert between a machine and the units of a level scene.
 */
#include "Scripts/MachineCode.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>

namespace cw {

namespace {

// A letter's value is its place here: A is 0, a is 26, 0 is 52 and _ is 63. The order is part of
// the format, so moving a character changes what existing codes mean.
constexpr std::string_view kLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kColumns = BoardRecord::kMaxX - BoardRecord::kMinX + 1;
// A position takes one letter and 63 already means an unset point, so the board can have at most
// 63 cells in this format.
constexpr int kPositions = kColumns * (BoardRecord::kMaxY - BoardRecord::kMinY + 1);
constexpr int kUnset = 63;  // a swap point that is not placed
constexpr int kMaxNumber = 63;
constexpr std::size_t kCheckLetters = 3;
// A Swapper's six include the three that every unit begins with: position, kind and number.
constexpr std::size_t kUnitLetters = 3, kSwapperLetters = 6;
constexpr int kMaxLevel = 999;  // the game's levels and the player's own (100 + N)

using Refusal = MachineCode::Refusal;
using Fault = MachineCode::Fault;

// CRC-16/CCITT: any burst of up to 16 changed bits, so any one letter, changes it.
std::uint16_t crc16(std::string_view text) {
    std::uint16_t crc = 0xFFFF;
    for (unsigned char c : text) {
        crc = static_cast<std::uint16_t>(crc ^ (c << 8));
        // The top bit is tested before the shift pushes it out. The shift is done in int, so the
        // cast cuts the result back to 16 bits.
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::string checkLetters(std::string_view text) {
    const std::uint16_t crc = crc16(text);
    // The 16 bits are split 4, 6 and 6, so the first letter is always A to P. A checksum of 0xFFFF
    // gives 15, 63, 63, written "P__".
    return {kLetters[crc >> 12], kLetters[(crc >> 6) & 63], kLetters[crc & 63]};
}

bool onBoard(int x, int y) {
    return x >= BoardRecord::kMinX && x <= BoardRecord::kMaxX && y >= BoardRecord::kMinY &&
           y <= BoardRecord::kMaxY;
}

int positionOf(int x, int y) {
    // Counts along x first, then by rows of rising y. The cell one column and two rows from the
    // minimum corner is 1 + 2 * kColumns, which positionAt splits back into remainder 1 and
    // quotient 2. An x past the last column would land in the next row, so onBoard is tested
    // before an index is written.
    return (x - BoardRecord::kMinX) + kColumns * (y - BoardRecord::kMinY);
}

std::pair<int, int> positionAt(int index) {
    return {BoardRecord::kMinX + index % kColumns, BoardRecord::kMinY + index / kColumns};
}

int quarterOf(int degrees) {
    return degrees / 90;
}

// Writes a machine's letters, or keeps the first reason it cannot.
class Writer {
public:
    // The value must be 0 to 63, as nothing is checked here. That holds after a refusal too,
    // because the writing goes on to the end of the unit.
    void letter(int value) { out_ += kLetters[static_cast<std::size_t>(value)]; }
    void refuse(std::string why) {
        if (why_.empty()) why_ = std::move(why);
    }
    bool ok() const { return why_.empty(); }
    const std::string& text() const { return out_; }
    const std::string& why() const { return why_; }

private:
    std::string out_;
    std::string why_;
};

// Kind, facing and the one flag a kind has (green, or a Swapper switched off) in one letter.
int kindLetter(const UnitKind& kind, int quarter, bool flag) {
    // The flag is bit 0, the quarter turn bits 1 and 2, and the kind the bits above. Kind 2 at 270
    // degrees with the flag set is 16 + 6 + 1 = 23, the letter X. Only eight kinds fit in one
    // letter.
    return static_cast<int>(unitKindIndex(kind)) << 3 | quarter << 1 | (flag ? 1 : 0);
}

void writeNumber(Writer& w, const MachineCode::Part& part, int number) {
    if (number < 0 || number > kMaxNumber)
        w.refuse(MachineCode::describe(part) + " has the number " + std::to_string(number) +
                 ", which a machine code cannot carry");
    // Clamped so the lookup stays inside the alphabet even for a refused number: 70 is written as
    // 63, and letters() then returns the refusal, not the text.
    w.letter(std::clamp(number, 0, kMaxNumber));
}

void writeUnit(Writer& w, const MachineCode::Part& part, const BoardRecord::Unit& unit) {
    if (unit.facing.empty()) w.refuse(MachineCode::describe(part) + " is not on a quarter turn");
    const int quarter = quarterOf(BoardRecord::facingAngle(unit.facing));
    // Green is written for kinds with a polarity only; readPiece takes the flag on any other plain
    // unit as damage.
    const bool green = unit.kind->colour == UnitKind::Colour::Polarity && unit.colour == "Green";
    w.letter(kindLetter(*unit.kind, quarter, green));
    writeNumber(w, part, unit.number);
}

bool isArrow(const BoardRecord::Point& p) {
    return p.set && p.marker == BoardRecord::Marker::Arrow;
}

int pointLetter(Writer& w, const MachineCode::Part& part, const BoardRecord::Point& p) {
    if (!p.set) return kUnset;
    if (!onBoard(p.x, p.y))
        w.refuse("a swap point of " + MachineCode::describe(part) + " is off the board");
    // Only an arrow's angle matters. A dot's angle is not written and reads back as 0.
    if (isArrow(p) && p.angle % 90 != 0)
        w.refuse("a swap point of " + MachineCode::describe(part) + " is not on a quarter turn");
    return onBoard(p.x, p.y) ? positionOf(p.x, p.y) : kUnset;
}

int signBits(const BoardRecord::Point& p) {
    // Three bits: 4 marks an arrow and the low two hold its quarter turn, so an arrow at 180
    // degrees is 6 and a dot or an unset point is 0.
    return isArrow(p) ? 4 | quarterOf(BoardRecord::wholeAngle(static_cast<float>(p.angle))) : 0;
}

void writeSwapper(Writer& w, const MachineCode::Part& part, const BoardRecord::Swapper& s) {
    w.letter(kindLetter(*unitKindNamed("Swapper"), 0, s.switchedOff));
    writeNumber(w, part, s.number);
    w.letter(pointLetter(w, part, s.one));
    w.letter(pointLetter(w, part, s.two));
    // Both signs share one letter. An arrow at 90 degrees for the first point and a dot for the
    // second give 5 * 8 + 0 = 40, the letter o.
    w.letter(signBits(s.one) << 3 | signBits(s.two));
}

// Reads the letters of the units in turn; any value no writer gives makes the code damaged.
class Reader {
public:
    explicit Reader(std::string_view letters) : letters_(letters) {}

    bool done() const { return next_ >= letters_.size(); }
    bool has(std::size_t n) const { return letters_.size() - next_ >= n; }
    // Neither the end nor the alphabet is checked here: callers ask has() first, and decode and
    // machineOfLetters turn down foreign characters before a Reader is made.
    int letter() { return MachineCode::letterValue(letters_[next_++]); }

private:
    std::string_view letters_;
    std::size_t next_ = 0;
};

BoardRecord::Point readPoint(int position, int sign) {
    BoardRecord::Point p;
    if (position == kUnset) return p;
    p.set = true;
    std::tie(p.x, p.y) = positionAt(position);
    p.marker = (sign & 4) ? BoardRecord::Marker::Arrow : BoardRecord::Marker::Dot;
    p.angle = (sign & 4) ? (sign & 3) * 90 : 0;
    return p;
}

std::optional<MachineCode::Piece> readPiece(Reader& r, const UnitKind& kind, int quarter,
                                            bool flag) {
    // readMachine has already made sure of this letter, as its test for three letters covers
    // position, kind and number. Only the Swapper's further three need a test of their own below.
    const int number = r.letter();
    if (kind.name != "Swapper") {
        if (flag && kind.colour != UnitKind::Colour::Polarity) return std::nullopt;
        return BoardRecord::Unit{&kind, std::to_string(quarter * 90),
                                 BoardRecord::colourField(kind, !flag), number};
    }
    // Swappers are written with quarter 0, so another value cannot come from the writer.
    if (quarter != 0 || !r.has(kSwapperLetters - kUnitLetters)) return std::nullopt;
    const int one = r.letter(), two = r.letter(), signs = r.letter();
    // Both points may be unset, but two placed points may not share a cell. An unset point must
    // also have no sign bits.
    if (one == two && one != kUnset) return std::nullopt;
    if ((one == kUnset && (signs >> 3) != 0) || (two == kUnset && (signs & 7) != 0))
        return std::nullopt;
    BoardRecord::Swapper s;
    s.number = number;
    s.switchedOff = flag;
    s.one = readPoint(one, signs >> 3);
    s.two = readPoint(two, signs & 7);
    return s;
}

std::optional<MachineCode::Machine> readMachine(std::string_view letters) {
    Reader r(letters);
    MachineCode::Machine machine;
    // Starts below the first position so that 0 is accepted. Positions 4, 9, 9 fail at the third,
    // since each must be above the one before. No letters at all give an empty machine, not a
    // failure.
    int last = -1;
    while (!r.done()) {
        if (!r.has(kUnitLetters)) return std::nullopt;
        const int position = r.letter(), kindBits = r.letter();
        const std::size_t kindIndex = static_cast<std::size_t>(kindBits >> 3);
        // In board order, one unit to a position.
        if (position >= kPositions || position <= last || kindIndex >= kUnitKinds.size())
            return std::nullopt;
        last = position;
        auto piece = readPiece(r, kUnitKinds[kindIndex], (kindBits >> 1) & 3, kindBits & 1);
        if (!piece) return std::nullopt;
        const auto [x, y] = positionAt(position);
        machine.push_back({x, y, std::move(*piece)});
    }
    return machine;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int> decimal(std::string_view digits) {
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Each number has one spelling: "0" and "7" are read, while "07", "7x", an empty text and a
    // number too big for int give nothing.
    if (digits.empty() || (digits.front() == '0' && digits.size() > 1) || ec != std::errc() ||
        end != digits.data() + digits.size())
        return std::nullopt;
    return n;
}

Refusal refusal(Fault fault, std::string why) {
    return {fault, std::move(why)};
}

Refusal damaged() {
    return refusal(Fault::Damaged, "the code is damaged or cut short");
}

}  // namespace

std::variant<std::string, Refusal> MachineCode::letters(const Machine& machine) {
    // Sorted in a copy, so the caller's order does not matter and the same units give the same
    // text. Readers depend on this order too.
    Machine ordered = machine;
    std::sort(ordered.begin(), ordered.end(), [](const Part& a, const Part& b) {
        return positionOf(a.x, a.y) < positionOf(b.x, b.y);
    });
    Writer w;
    std::set<int> taken;
    for (const Part& part : ordered) {
        if (!onBoard(part.x, part.y)) {
            w.refuse(describe(part) + " is off the board");
            // An off-board unit has no position letter, so none of its letters are written; the
            // refusal already decides the result.
            continue;
        }
        if (!taken.insert(positionOf(part.x, part.y)).second)
            w.refuse("two units at " + MachineCode::at(part.x, part.y));
        w.letter(positionOf(part.x, part.y));
        if (const auto* unit = std::get_if<BoardRecord::Unit>(&part.piece))
            writeUnit(w, part, *unit);
        else
            writeSwapper(w, part, std::get<BoardRecord::Swapper>(part.piece));
    }
    if (!w.ok()) return refusal(Fault::NoCode, w.why());
    return w.text();
}

// Reads the bare letters that letters() gives, with no prefix, level or checksum around them.
std::optional<MachineCode::Machine> MachineCode::machineOfLetters(std::string_view letters) {
    if (std::any_of(letters.begin(), letters.end(),
                    [](char c) { return MachineCode::letterValue(c) < 0; }))
        return std::nullopt;
    return readMachine(letters);
}

std::variant<std::string, Refusal> MachineCode::encode(int level, const Machine& machine) {
    if (level < 0 || level > kMaxLevel)
        return refusal(Fault::NoCode, "there is no level " + std::to_string(level));
    auto body = letters(machine);
    if (const auto* refused = std::get_if<Refusal>(&body)) return *refused;
    // The checksum covers the prefix and the level as well as the units, so an altered level
    // number shows up as a mismatch.
    return sign(std::string(kPrefix) + std::to_string(level) + ":" + std::get<std::string>(body));
}

std::variant<MachineCode::Decoded, Refusal> MachineCode::decode(std::string_view code) {
    code = trimmed(code);
    // "CW<version>:" first, so that a code of another version says so.
    const auto colon = code.find(':');
    if (!code.starts_with("CW") || colon == std::string_view::npos)
        return refusal(Fault::NotACode, "that is not a machine code");
    const std::string_view version = code.substr(0, colon + 1);
    if (version != kPrefix) {
        // Cuts off "CW" and the colon: "CW12:" has five characters, leaving the two digits 12. The
        // tests above guarantee at least the three that are taken away.
        const auto number = decimal(version.substr(2, version.size() - 3));
        if (!number) return refusal(Fault::NotACode, "that is not a machine code");
        return refusal(Fault::UnknownVersion, "unknown code version " + std::to_string(*number));
    }
    const std::string_view rest = code.substr(kPrefix.size());
    const auto levelEnd = rest.find(':');
    if (levelEnd == std::string_view::npos) return damaged();
    const auto level = decimal(rest.substr(0, levelEnd));
    const std::string_view letters = rest.substr(levelEnd + 1);
    // Three letters are the least possible, being the check letters of an empty machine. A level 7
    // code with one plain unit has six here.
    if (!level || *level > kMaxLevel || letters.size() < kCheckLetters) return damaged();
    if (std::any_of(letters.begin(), letters.end(),
                    [](char c) { return MachineCode::letterValue(c) < 0; }))
        return damaged();
    // Comes after the alphabet test, so a foreign character is reported as damage and a mismatch
    // is reported only for well-formed letters. The sum is taken over the trimmed code, so blanks
    // around a pasted text do no harm.
    if (!signedRight(code))
        return refusal(Fault::BadChecksum, "the code's checksum does not match");
    auto machine = readMachine(letters.substr(0, letters.size() - kCheckLetters));
    if (!machine) return damaged();
    return Decoded{*level, std::move(*machine)};
}

std::string MachineCode::sign(std::string_view text) {
    return std::string(text) + checkLetters(text);
}

bool MachineCode::signedRight(std::string_view code) {
    // Without this test the subtraction below would wrap round for a text of fewer than three
    // characters.
    if (code.size() < kCheckLetters) return false;
    const std::size_t checked = code.size() - kCheckLetters;
    return code.substr(checked) == checkLetters(code.substr(0, checked));
}

int MachineCode::letterValue(char c) {
    const auto i = kLetters.find(c);
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

char MachineCode::letter(int value) {
    // Unlike the Writer's lookup, this keeps the low six bits of any value, so 64 gives A again.
    return kLetters[static_cast<std::size_t>(value & 63)];
}

std::vector<LevelScene::Unit> MachineCode::unitsOf(const Machine& machine) {
    std::vector<LevelScene::Unit> units;
    for (const Part& part : machine) {
        LevelScene::Unit u;
        u.kind = std::string(kindOf(part.piece).name);
        u.x = part.x;
        u.y = part.y;
        if (const auto* unit = std::get_if<BoardRecord::Unit>(&part.piece)) {
            u.facing = BoardRecord::facingAngle(unit->facing);
            u.green = unit->colour == "Green";
            u.number = unit->number;
        } else {
            const auto& s = std::get<BoardRecord::Swapper>(part.piece);
            u.number = s.number;
            // Unset points are left out and the order is kept, so a Swapper with only its second
            // point placed lists it first, and machineOf puts it in the first slot.
            for (const BoardRecord::Point* p : {&s.one, &s.two})
                if (p->set)
                    u.points.push_back({p->x, p->y, p->marker == BoardRecord::Marker::Arrow,
                                        p->marker == BoardRecord::Marker::Arrow ? p->angle : 0});
        }
        units.push_back(std::move(u));
    }
    return units;
}

MachineCode::Machine MachineCode::machineOf(const std::vector<LevelScene::Unit>& units) {
    Machine machine;
    for (const LevelScene::Unit& u : units) {
        // The name must be that of a known kind, as the result is dereferenced without a test.
        const UnitKind& kind = *unitKindNamed(u.kind);
        if (kind.name != "Swapper") {
            machine.push_back(
                {u.x, u.y,
                 BoardRecord::Unit{&kind, std::to_string(u.facing),
                                   BoardRecord::colourField(kind, !u.green), u.number}});
            continue;
        }
        BoardRecord::Swapper s;
        s.number = u.number;
        std::array<BoardRecord::Point*, 2> points{&s.one, &s.two};
        // A Swapper has two slots: further points are ignored, and a slot with no point keeps its
        // default.
        for (std::size_t i = 0; i < u.points.size() && i < points.size(); ++i) {
            const LevelScene::SwapPoint& from = u.points[i];
            *points[i] = {true, from.x, from.y, from.arrow ? from.angle : 0,
                          from.arrow ? BoardRecord::Marker::Arrow : BoardRecord::Marker::Dot};
        }
        machine.push_back({u.x, u.y, s});
    }
    return machine;
}

const UnitKind& MachineCode::kindOf(const Piece& piece) {
    const auto* unit = std::get_if<BoardRecord::Unit>(&piece);
    // A Swapper piece carries no kind pointer, so its kind is looked up by name.
    return unit ? *unit->kind : *unitKindNamed("Swapper");
}

std::string MachineCode::record(const Piece& piece) {
    // The visitor is generic, so the alternative held by the piece picks the matching
    // BoardRecord::write.
    return std::visit([](const auto& p) { return BoardRecord::write(p); }, piece);
}

std::string MachineCode::at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string MachineCode::describe(const Part& part) {
    // Used inside refusals, for example "the Swapper at (2, 1) is off the board".
    return "the " + std::string(kindOf(part.piece).name) + " at " + MachineCode::at(part.x, part.y);
}

}  // namespace cw
