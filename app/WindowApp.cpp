/*
 * Turns the command line into WindowOptions, runs the game with them and maps each outcome to an
 * exit status. Parsing throws UsageError for bad input, and runWindow turns that into the usage
 * text and status 2. Other failures give status 1, and a normal quit gives 0. The store and the
 * pictures folder come from the user's data folder, each with its own fallback when there is none.
 */
#include "app/WindowApp.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/NextRunRecording.h"
#include "app/WindowGame.h"
#include "platform/backends/sdl/Session.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"

namespace cw {

namespace {

const char* const kUsage =
    "usage: cellwork [--scene NAME | --level N | --demo [N]] [--store FILE] [--content DIR] "
    "[--fps] [--verbose]\n"
    "       cellwork --headless [--script FILE] ...   (no window)\n";

// A type of its own lets runWindow tell a bad command line from a failure of the game. It derives
// from std::exception, so its handler must stay ahead of the general one.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Accepts only text that is a whole number from 1 up. "12" gives 12; "12a" fails because parsing
// stops before the end, "0" fails the range test, and a number too large for int sets ec.
int levelNumber(std::string_view text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1)
        throw UsageError("bad level number \"" + std::string(text) + "\"");
    return n;
}

// The user's data folder, as on a phone; empty when there is none.
std::filesystem::path userFolder() {
    const std::string folder = sdl::Session::userFolder();
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder);
}

// Saves live in the user's data folder.
std::string userStore(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Log::write("progress is kept for this session only");
        return ":memory:";
    }
    return (folder / "store.db").string();
}

WindowOptions parseOptions(int argc, char** argv) {
    WindowOptions o;
    bool storeGiven = false;
    // Options are taken as name and value pairs, hence the step of two. A flag without a value
    // takes one back from i, so the next pass starts at the very next argument.
    for (int i = 1; i < argc; i += 2) {
        const std::string_view name = argv[i];
        if (name == "--verbose") {
            o.verbose = true;
            --i;  // a flag with no value
            continue;
        }
        if (name == "--fps") {
            o.game.showFps = true;
            --i;
            continue;
        }
        if (name == "--demo") {
            // The level is optional: a number after the flag picks it.
            o.demo = true;
            // "--demo 7" takes the 7, while "--demo --fps" leaves "--fps" for the next pass and
            // keeps the default level. Text that is neither a number nor starts with a dash is
            // refused by levelNumber.
            if (i + 1 < argc && argv[i + 1][0] != '-')
                o.demoLevel = levelNumber(argv[i + 1]);
            else
                --i;
            continue;
        }
        if (i + 1 >= argc) throw UsageError("missing value after " + std::string(name));
        const std::string value = argv[i + 1];
        if (name == "--scene") {
            o.scene = value;
        } else if (name == "--level") {
            o.level = levelNumber(value);
        } else if (name == "--store") {
            o.game.store = value;
            storeGiven = true;
        } else if (name == "--content") {
            o.game.content = value;
        } else {
            throw UsageError("unknown option \"" + std::string(name) + "\"");
        }
    }
    const std::filesystem::path data = userFolder();
    if (!storeGiven) o.game.store = userStore(data);
    o.pictures = NextRunRecording::picturesFolder(data.empty() ? "." : data);
    o.game.playerFolder = data;
    return o;
}

}  // namespace

int runWindow(int argc, char** argv) {
    // Declared outside the try block, so it outlives the game, whose destructor runs before any
    // handler is entered.
    const sdl::Session session;
    try {
        const WindowOptions options = parseOptions(argc, argv);
        // The diagnostic log reaches the terminal only when asked for; it is kept either way.
        Log::setEcho(options.verbose);
        WindowGame game(options);
        game.run();
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(stderr, "cellwork: %s\n%s", e.what(), kUsage);
        return 2;
    } catch (const sdl::NoDisplay& e) {
        std::fprintf(stderr,
                     "cellwork: no display to open a window on (%s); run `cellwork --headless` "
                     "to play without one\n",
                     e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cellwork: %s\n", e.what());
        return 1;
    }
}

}  // namespace cw
