/*
 * Turns saved board positions into text and back. Reading splits the text at blanks, picks the
 * Swapper or the unit reader by the first word, and checks the field count before a FieldReader
 * touches any field by number. A bad count, kind or number comes back as a Broken value with its
 * reason, not as an exception. The write functions and the readers must agree on the order of
 * fields, so a change to one needs the same change in the other.
 */
#include "Scripts/BoardRecord.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace cw {

namespace {

constexpr std::string_view kDotWord = "sprites2_30";
constexpr std::string_view kArrowWord = "sprites2_31";
// Both counts include the kind word itself.
constexpr std::size_t kUnitFields = 5;
constexpr std::size_t kSwapperFields = 13;

// Splits at every blank, keeping empty fields: two blanks in a row give an empty field.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        // After the last blank, the count is npos less start, which substr cuts to what is left.
        // The result therefore has at least one field, even for a text without blanks.
        fields.push_back(text.substr(start, blank - start));
        if (blank == std::string_view::npos) return fields;
        start = blank + 1;
    }
}

// The whole field must be used up: "-4" gives -4, while "4a", "+4", an empty field and a value too
// big for int give nothing.
std::optional<int> parseWhole(std::string_view field) {
    int value = 0;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    if (field.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A field as an error message shows it: quoted, and cut short if it is long.
std::string quoted(std::string_view field) {
    constexpr std::size_t kShown = 24;
    const bool cut = field.size() > kShown;
    return "\"" + std::string(field.substr(0, kShown)) + (cut ? "...\"" : "\"");
}

const char* word(bool flag) {
    return flag ? "true" : "false";
}

std::string_view markerWord(BoardRecord::Marker marker) {
    return marker == BoardRecord::Marker::Arrow ? kArrowWord : kDotWord;
}

// An unfamiliar word is kept apart as Unknown and does not make the record broken.
BoardRecord::Marker markerOf(std::string_view field) {
    if (field == kDotWord) return BoardRecord::Marker::Dot;
    if (field == kArrowWord) return BoardRecord::Marker::Arrow;
    return BoardRecord::Marker::Unknown;
}

// Reads the numbered fields of one record, keeping the first reason for refusing it.
class FieldReader {
public:
    // Holds a reference, so the vector of fields must outlive the reader.
    explicit FieldReader(const std::vector<std::string_view>& fields) : fields_(fields) {}

    // Fields are numbered from 1, so field 4 is fields_[3]. A bad number is noted and returned as
    // 0 to let reading go on; callers must check ok() before they use the result.
    int number(std::size_t field, const char* what) {
        const std::string_view text = fields_[field - 1];
        const auto value = parseWhole(text);
        if (!value)
            refuse(std::string(what) + " " + quoted(text) + " (field " + std::to_string(field) +
                   ") is not a whole number");
        return value.value_or(0);
    }
    // Only the exact word "true" counts as set; other text reads as false and is not refused.
    bool flag(std::size_t field) const { return fields_[field - 1] == "true"; }
    std::string_view text(std::size_t field) const { return fields_[field - 1]; }

    void refuse(std::string why) {
        if (why_.empty()) why_ = std::move(why);
    }
    bool ok() const { return why_.empty(); }
    const std::string& why() const { return why_; }

private:
    const std::vector<std::string_view>& fields_;
    std::string why_;
};

// The y field is taken to follow x directly, while the flags, angles and markers of the two points
// alternate. So the first point reads x and y from 6 and 7, and the second from 8 and 9.
BoardRecord::Point readPoint(FieldReader& r, std::size_t setField, std::size_t xField,
                             std::size_t angleField, std::size_t markerField) {
    BoardRecord::Point p;
    p.set = r.flag(setField);
    p.x = r.number(xField, "x");
    p.y = r.number(xField + 1, "y");
    p.angle = r.number(angleField, "marker angle");
    p.marker = markerOf(r.text(markerField));
    return p;
}

BoardRecord::Value readUnit(const std::vector<std::string_view>& fields) {
    const UnitKind* kind = unitKindOfRecord(fields[0]);
    // Keeps the rule that a Unit value never carries the Swapper kind, whose records have another
    // layout.
    if (!kind || kind->name == "Swapper")
        return BoardRecord::Broken{"unknown kind word " + quoted(fields[0])};
    if (fields.size() != kUnitFields)
        return BoardRecord::Broken{"a " + std::string(fields[0]) + " record needs " +
                                   std::to_string(kUnitFields) + " fields, this one has " +
                                   std::to_string(fields.size())};
    // The fifth field counts towards the length but its content is not looked at.
    FieldReader r(fields);
    BoardRecord::Unit unit{kind, std::string(fields[1]), std::string(fields[2]),
                           r.number(4, "sequence number")};
    if (!r.ok()) return BoardRecord::Broken{r.why()};
    return unit;
}

BoardRecord::Value readSwapper(const std::vector<std::string_view>& fields) {
    if (fields.size() != kSwapperFields)
        return BoardRecord::Broken{"a Swapper record needs " + std::to_string(kSwapperFields) +
                                   " fields, this one has " + std::to_string(fields.size())};
    FieldReader r(fields);
    BoardRecord::Swapper s;
    s.number = r.number(2, "sequence number");
    s.switchedOff = r.flag(3);
    s.one = readPoint(r, 4, 6, 10, 12);
    s.two = readPoint(r, 5, 8, 11, 13);
    if (!r.ok()) return BoardRecord::Broken{r.why()};
    return s;
}

void appendPoint(std::string& out, const BoardRecord::Point& p) {
    out += " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

// Only an arrow has a direction worth saving; for other markers the stored angle is dropped and 0
// is written.
int markerAngle(const BoardRecord::Point& p) {
    return p.marker == BoardRecord::Marker::Arrow
               ? BoardRecord::wholeAngle(static_cast<float>(p.angle))
               : 0;
}

}  // namespace

std::string BoardRecord::key(int level, int x, int y) {
    return std::to_string(level) + " " + std::to_string(x) + "x" + std::to_string(y);
}

// An angle of 89.6 gives "90", while 45 matches no quarter turn and gives the empty field.
std::string BoardRecord::facingField(float degrees) {
    const float rounded = roundHalfEven(normalizeAngle(degrees));
    for (int quarter : {0, 90, 180, 270})
        if (rounded == static_cast<float>(quarter)) return std::to_string(quarter);
    return "";
}

// "0", the empty field and unknown text all give 0, so a unit saved off the quarter turns comes
// back at angle 0.
int BoardRecord::facingAngle(std::string_view field) {
    for (int quarter : {90, 180, 270})
        if (field == std::to_string(quarter)) return quarter;
    return 0;
}

int BoardRecord::wholeNumber(float value) {
    // Far outside the board anyway; saturate rather than overflow.
    constexpr float kLimit = 1e9f;
    // Infinities and NaN become 0 here, before the clamp. Casting a float beyond the range of int
    // would be undefined, and the limit of 1e9 fits. Halves go to the even side: 2.5 gives 2 and
    // 3.5 gives 4.
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(roundHalfEven(std::fmax(-kLimit, std::fmin(kLimit, value))));
}

int BoardRecord::wholeAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    // Rounding can reach the full turn: 359.7 becomes 360, which the remainder brings back to 0.
    return static_cast<int>(roundHalfEven(normalizeAngle(degrees))) % 360;
}

std::string BoardRecord::colourField(const UnitKind& kind, bool red) {
    switch (kind.colour) {
        case UnitKind::Colour::Polarity:
            return red ? "Red" : "Green";
        case UnitKind::Colour::None:
            return "none";
        case UnitKind::Colour::Zero:
            return "0";
    }
    return "0";
}

// The kind must not be null. An empty facing leaves two blanks in a row, which splitFields turns
// back into an empty field, so the record still counts five.
std::string BoardRecord::write(const Unit& unit) {
    return std::string(unit.kind->recordWord) + " " + unit.facing + " " + unit.colour + " " +
           std::to_string(unit.number) + " false";
}

std::string BoardRecord::write(const Swapper& s) {
    std::string out = "Swapper " + std::to_string(s.number) + " " + word(s.switchedOff) + " " +
                      word(s.one.set) + " " + word(s.two.set);
    appendPoint(out, s.one);
    appendPoint(out, s.two);
    // Both angles come before both marker words, as fields 10 to 13. An Unknown marker is written
    // with the dot word, so it reads back as Dot.
    out += " " + std::to_string(markerAngle(s.one)) + " " + std::to_string(markerAngle(s.two));
    out +=
        " " + std::string(markerWord(s.one.marker)) + " " + std::string(markerWord(s.two.marker));
    return out;
}

BoardRecord::Value BoardRecord::read(std::string_view text) {
    if (text.empty() || text == kEmpty) return Empty{};
    const auto fields = splitFields(text);
    return fields[0] == "Swapper" ? readSwapper(fields) : readUnit(fields);
}

}  // namespace cw
