#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "Scripts/UnitKind.h"

namespace cw {

// The text of one saved board position, as it sits in the persistent store: "Empty", a unit
// record of five fields or a Swapper record of thirteen, fields joined by one blank. Facings
// and marker angles are degrees about the axis out of the board, read in [0, 360).
//
// Numbers are whole decimal numbers both ways: the writer rounds coordinates and angles (a half
// to the even neighbour), and a record whose number does not parse is refused as broken with
// the reason, so that the rest of the board still loads. A number that parses is taken as it
// is: refusing an odd one would lose a unit the player placed.
class BoardRecord {
public:
    static constexpr int kMinX = 1, kMaxX = 7, kMinY = 3, kMaxY = 11;
    static constexpr std::string_view kEmpty = "Empty";

    enum class Marker { Dot, Arrow, Unknown };  // Unknown: keep the template's sign
    struct Point {
        bool set = false;
        int x = 0, y = 0;
        int angle = 0;
        Marker marker = Marker::Dot;
    };
    struct Empty {};
    struct Unit {
        const UnitKind* kind = nullptr;  // never the Swapper
        std::string facing;              // "0", "90", "180", "270", or "" off the quarter turns
        std::string colour;              // "Red"/"Green", "none" (RP), "0" (Switcher)
        int number = 0;
    };
    struct Swapper {
        int number = 0;
        bool switchedOff = false;  // the game always saves "false"; a stored "true" is obeyed
        Point one, two;
    };
    struct Broken {
        std::string why;
    };
    using Value = std::variant<Empty, Unit, Swapper, Broken>;

    // "<level> <x>x<y>", as "12 3x7".
    static std::string key(int level, int x, int y);

    // The facing field of a unit turned by `degrees`: the quarter turn it rounds to, or empty.
    static std::string facingField(float degrees);
    // The angle a facing field stands for: 90, 180, 270, else 0.
    static int facingAngle(std::string_view field);
    // A coordinate rounded to a whole number, halves to even.
    static int wholeNumber(float value);
    // An angle rounded to whole degrees, in [0, 360).
    static int wholeAngle(float degrees);

    // The colour field of a unit of that kind: its polarity, "none" or "0".
    static std::string colourField(const UnitKind& kind, bool red);

    static std::string write(const Unit& unit);
    static std::string write(const Swapper& swapper);
    // A missing key reads as the empty text, which is an empty position.
    static Value read(std::string_view text);
};

}  // namespace cw
