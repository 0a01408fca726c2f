#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace cw {

// A line of a headless script that cannot be run; the message says what was wrong with it.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a pointer command acts: world units of the camera showing the screen, or the world
// position of the active object of that name (`@Name`, or `@"Name with blanks"`).
struct ScriptPoint {
    Vec2 world;
    std::string objectName;  // empty for a plain point
};

// One command of the script language:
//   frames N | seconds S | press P | move P | release P | tap P | drag P1 P2 |
//   dump store | dump scene | dump log | screenshot FILE.png | key NAME |
//   send @Name MESSAGE | copy | paste CODE | record FILE.gif S | quit
// where a point P is `X Y` or `@Name` and NAME is a key as Key::parse reads it ("escape",
// "ctrl+z"); `#` starts a comment. copy presses Ctrl+C and dumps the machine code it put on
// the clipboard; paste puts CODE on the clipboard and presses Ctrl+V; record plays the next S
// seconds as `seconds S` does and writes them as an animated GIF. press, move and release each
// run one frame with the pointer's new state, so no action is lost between two lines: tap is
// press then release, drag is press, a move over several frames, release. send calls a named
// message with no argument on the active object of that name, at once, as a game part would
// (a scene opened with --scene has no game manager to send "StartTutorial").
struct ScriptCommand {
    enum class Kind {
        Frames,
        Seconds,
        Press,
        Move,
        Release,
        Tap,
        Drag,
        DumpStore,
        DumpScene,
        DumpLog,
        Screenshot,
        Key,
        Send,
        Copy,
        Paste,
        Record,
        Quit
    };
    Kind kind = Kind::Quit;
    std::int64_t frames = 0;          // Frames
    double seconds = 0;               // Seconds, Record
    std::vector<ScriptPoint> points;  // one, or two for Drag
    std::string file;                 // Screenshot, Record
    std::string code;                 // Paste
    Key key;                          // Key: pressed and released within one frame
    std::string message;              // Send
};

// The command on one line, or none for a blank or comment line. Throws ScriptError.
std::optional<ScriptCommand> parseScriptLine(std::string_view line);

}  // namespace cw
