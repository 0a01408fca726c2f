// The saved-board record reader on any text. Every record it accepts writes back to a text that
// reads as a record of the same kind, keeps what the writer keeps (kind, facing, colour, number,
// swap points) and writes again to the very same text.
#include "Scripts/BoardRecord.h"
#include "fuzz/FuzzSupport.h"

namespace {

using cw::BoardRecord;

// What a write keeps as it was read. A Swapper's switch is always written off and its marker
// angles and kinds in their written forms, so those may change once.
bool keptAlike(const BoardRecord::Unit& a, const BoardRecord::Unit& b) {
    return a.kind == b.kind && a.facing == b.facing && a.colour == b.colour && a.number == b.number;
}

bool keptAlike(const BoardRecord::Swapper& a, const BoardRecord::Swapper& b) {
    auto samePlace = [](const BoardRecord::Point& p, const BoardRecord::Point& q) {
        return p.set == q.set && p.x == q.x && p.y == q.y;
    };
    return a.number == b.number && samePlace(a.one, b.one) && samePlace(a.two, b.two);
}

template <class Record>
void checkRoundTrip(const Record& first) {
    const std::string written = BoardRecord::write(first);
    const BoardRecord::Value again = BoardRecord::read(written);
    const auto* second = std::get_if<Record>(&again);
    if (!second) fuzz::fail("\"" + written + "\" does not read back as the record it came from");
    if (!keptAlike(first, *second)) fuzz::fail("\"" + written + "\" reads back different");
    const std::string rewritten = BoardRecord::write(*second);
    if (rewritten != written)
        fuzz::fail("\"" + written + "\" is written again as \"" + rewritten + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const BoardRecord::Value value = BoardRecord::read(fuzz::text(data, size));
    if (const auto* unit = std::get_if<BoardRecord::Unit>(&value)) checkRoundTrip(*unit);
    if (const auto* swapper = std::get_if<BoardRecord::Swapper>(&value)) checkRoundTrip(*swapper);
    return 0;
}
