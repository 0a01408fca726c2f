/*
 * Turns command-line words into options, starts the game without a window and feeds it a script
 * line by line. Control passes from runHeadless through parseOptions and runOptions to play, and
 * the value each returns or the exception it throws becomes the exit status. Options and the
 * script file are checked before the host is built, so a bad argument starts no game. Bad input
 * gives 2 and a failure of the game gives 1.
 */
#include "app/HeadlessDriver.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>

#include "app/GameHost.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

const char* const kUsage =
    "usage: cellwork --headless [--store FILE] [--screen WxH] [--scene NAME | --level N]\n"
    "                           [--script FILE|-]\n"
    "                           [--content DIR] [--data DIR] [--seed N] [--fps]\n";

// Kept apart from other exceptions so that runHeadless can answer it with the usage text and
// status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HeadlessOptions {
    GameOptions game;
    std::optional<std::string> scene;  // none: the game from "Boot"
    int level = 0;                     // entered through "Boot" when not 0
    std::string script = "-";
};

template <class T>
T wholeNumber(std::string_view text, const std::string& what) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12" passes, while "12x", an empty text, "+5" and a number
    // too large for T are refused. A minus sign is refused as well when T is unsigned.
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError("bad " + what + " \"" + std::string(text) + "\"");
    return v;
}

void parseScreen(const std::string& text, GameOptions& game) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw UsageError("bad screen size \"" + text + "\" (WxH)");
    // "1080x2340" splits at the first x into 1080 and 2340; in "10x20x30" the second part is
    // "20x30", which wholeNumber refuses.
    game.screenWidth = wholeNumber<int>(std::string_view(text).substr(0, x), "screen size");
    game.screenHeight = wholeNumber<int>(std::string_view(text).substr(x + 1), "screen size");
    if (game.screenWidth <= 0 || game.screenHeight <= 0 || game.screenWidth > 16384 ||
        game.screenHeight > 16384)
        throw UsageError("bad screen size \"" + text + "\"");
}

HeadlessOptions parseOptions(const std::vector<std::string>& args) {
    HeadlessOptions o;
    using Setter = std::function<void(const std::string&)>;
    // Each setter writes straight into o, so an option given twice keeps its last value.
    const std::map<std::string, Setter, std::less<>> options{
        {"--store", [&](const std::string& v) { o.game.store = v; }},
        {"--screen", [&](const std::string& v) { parseScreen(v, o.game); }},
        {"--scene", [&](const std::string& v) { o.scene = v; }},
        {"--level",
         [&](const std::string& v) {
             // Level 0 stands for "no level given", so it must not be accepted from the user.
             o.level = wholeNumber<int>(v, "level number");
             if (o.level < 1) throw UsageError("bad level number \"" + v + "\"");
         }},
        {"--script", [&](const std::string& v) { o.script = v; }},
        {"--content", [&](const std::string& v) { o.game.content = v; }},
        {"--data", [&](const std::string& v) { o.game.playerFolder = v; }},
        {"--seed",
         [&](const std::string& v) { o.game.seed = wholeNumber<std::uint32_t>(v, "seed"); }},
    };
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] == "--fps") {  // a flag without a value
            o.game.showFps = true;
            // Cancels half of the loop's step of two. At i = 0 the unsigned index wraps round and
            // the += 2 brings it to 1, the next word.
            --i;
            continue;
        }
        const auto it = options.find(args[i]);
        if (it == options.end()) throw UsageError("unknown option \"" + args[i] + "\"");
        // The word after an option is taken as its value even if it looks like an option itself.
        if (i + 1 >= args.size()) throw UsageError("missing value after " + args[i]);
        it->second(args[i + 1]);
    }
    return o;
}

int play(std::istream& script, ScriptPlayer& player, std::ostream& err) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        try {
            // A line that yields no command is passed over but still counted, so the numbers in
            // errors match the script. A value from run ends the script at once with that status.
            if (auto command = parseScriptLine(line))
                if (auto end = player.run(*command)) return *end;
        } catch (const ScriptError& e) {
            err << "line " << number << ": " << e.what() << "\n";
            return 2;
        } catch (const std::exception& e) {
            err << "line " << number << ": the game failed: " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

int runOptions(const HeadlessOptions& options, std::istream& in, std::ostream& out,
               std::ostream& err, const ScreenshotSaver& screenshot,
               const PictureDrawer& pictures) {
    if (options.scene && options.scene->empty()) {
        err << "cellwork: --scene needs the name of a scene, not an empty one\n";
        return 2;
    }
    std::ifstream file;
    if (options.script != "-") {
        // A folder opens as a stream that reads as an empty script.
        std::error_code error;
        // An error while looking counts as "not a folder"; opening the file then reports the
        // trouble.
        if (std::filesystem::is_directory(options.script, error)) {
            err << "cellwork: the script " << options.script << " is a folder\n";
            return 2;
        }
        file.open(options.script);
        if (!file) {
            err << "cellwork: cannot read the script " << options.script << "\n";
            return 2;
        }
    }
    Log::take();  // the log of this run starts here
    GameHost host(options.game);
    // Set before the start, because starting may already run frames and these need the fixed step
    // too.
    host.world().time().deltaTime = 1.f / ScriptPlayer::kFrameRate;
    // A level wins over a scene when both are given; with neither, the game goes from "Boot" to
    // the level selection.
    const bool started = options.level   ? host.startAtLevel(options.level)
                         : options.scene ? host.start(*options.scene)
                                         : host.startGame();
    if (!started) {
        // The last log line is the nearest to the failure; with an empty log the scene's name has
        // to do.
        const auto log = Log::take();
        err << "cellwork: "
            << (log.empty() ? "cannot load the scene " + options.scene.value_or("Boot")
                            : log.back())
            << "\n";
        return 2;
    }
    // Where progress goes, so that a run on a damaged or read-only store says so.
    err << "cellwork: " << host.store().status().summary() << "\n";
    ScriptPlayer player(host, out, err, screenshot, pictures);
    return play(options.script == "-" ? in : file, player, err);
}

}  // namespace

int runHeadless(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err, const ScreenshotSaver& screenshot,
                const PictureDrawer& pictures) {
    try {
        return runOptions(parseOptions(args), in, out, err, screenshot, pictures);
    } catch (const UsageError& e) {
        // Only a usage error prints the usage text; anything else that gets here, such as a
        // failure while starting, is reported as the game's.
        err << "cellwork: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        err << "cellwork: the game failed: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace cw
