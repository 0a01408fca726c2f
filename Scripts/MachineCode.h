#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Scripts/BoardRecord.h"
#include "Scripts/LevelScene.h"

namespace cw {

// A level's machine as one short line of text a player can paste into a chat:
//
//     CW1:<level>:<units><check>
//
// "CW1:" names the code's version, the level is a decimal number, and the rest is in the
// 64 letters A-Z a-z 0-9 - _, six bits each: three letters a unit (position, kind with
// facing and polarity, number), three more a Swapper (its two swap points and their signs),
// and three letters of CRC-16 over everything before them, which catches any one letter
// changed. Units are written in board order, so a machine has exactly one code.
//
// Positions are whole board positions (x 1 to 7, y 3 to 11), facings and arrow angles
// quarter turns, numbers 0 to 63; a machine outside that has no code. Levels go from 0 (the
// one being made in the editor) to 999 (the player's own are 100 + N).
class MachineCode {
public:
    static constexpr std::string_view kPrefix = "CW1:";

    using Piece = std::variant<BoardRecord::Unit, BoardRecord::Swapper>;
    // A unit of the machine and where it stands.
    struct Part {
        int x = 0, y = 0;
        Piece piece;
    };
    using Machine = std::vector<Part>;

    // Why a text is not a code this game can read, or a machine has no code.
    enum class Fault { NotACode, UnknownVersion, Damaged, BadChecksum, NoCode };
    struct Refusal {
        Fault fault;
        std::string why;  // one line for the player
    };
    struct Decoded {
        int level = 0;
        Machine machine;
    };

    // The code of the machine, or the reason it has none.
    static std::variant<std::string, Refusal> encode(int level, const Machine& machine);
    // Blanks around the code are ignored, as a chat adds them.
    static std::variant<Decoded, Refusal> decode(std::string_view code);

    // The text followed by its three check letters, and whether a code ends in its own.
    static std::string sign(std::string_view text);
    static bool signedRight(std::string_view code);
    // The letters of a machine's units alone, and the machine of such letters (none when they
    // are not letters the encoder writes): other codes carry machines this way.
    static std::variant<std::string, Refusal> letters(const Machine& machine);
    static std::optional<Machine> machineOfLetters(std::string_view letters);
    // A letter's six bits, or -1 for a character that is no letter of a code; and back.
    static int letterValue(char c);
    static char letter(int value);
    // A level file's units (a reference solution) as a machine.
    static Machine machineOf(const std::vector<LevelScene::Unit>& units);
    static const UnitKind& kindOf(const Piece& piece);
    // The saved-board record of a piece (BoardRecord).
    static std::string record(const Piece& piece);
    // A position as the screen shows it: "(3, 7)".
    static std::string at(int x, int y);
    // A machine as a level file's units; a Swapper's unplaced first point leaves its second
    // as the first, and a switch has no place there.
    static std::vector<LevelScene::Unit> unitsOf(const Machine& machine);
    // What a unit is called on screen: "the Pusher at (3, 7)".
    static std::string describe(const Part& part);
};

}  // namespace cw
