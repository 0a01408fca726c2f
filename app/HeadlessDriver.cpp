#include "app/HeadlessDriver.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <utility>

#include "app/GameHost.h"
#include "app/RunRecorder.h"
#include "app/Script.h"
#include "platform/backends/sdl/Offscreen.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

constexpr int kFrameRate = 60;
constexpr int kDragSteps = 10;  // a drag moves over this many frames between press and release

const char* const kUsage =
    "usage: cellwork --headless [--store FILE] [--screen WxH] [--scene NAME | --level N]\n"
    "                           [--script FILE|-]\n"
    "                           [--content DIR] [--data DIR] [--seed N] [--fps]\n";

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
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError("bad " + what + " \"" + std::string(text) + "\"");
    return v;
}

void parseScreen(const std::string& text, GameOptions& game) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw UsageError("bad screen size \"" + text + "\" (WxH)");
    game.screenWidth = wholeNumber<int>(std::string_view(text).substr(0, x), "screen size");
    game.screenHeight = wholeNumber<int>(std::string_view(text).substr(x + 1), "screen size");
    if (game.screenWidth <= 0 || game.screenHeight <= 0 || game.screenWidth > 16384 ||
        game.screenHeight > 16384)
        throw UsageError("bad screen size \"" + text + "\"");
}

HeadlessOptions parseOptions(const std::vector<std::string>& args) {
    HeadlessOptions o;
    using Setter = std::function<void(const std::string&)>;
    const std::map<std::string, Setter, std::less<>> options{
        {"--store", [&](const std::string& v) { o.game.store = v; }},
        {"--screen", [&](const std::string& v) { parseScreen(v, o.game); }},
        {"--scene", [&](const std::string& v) { o.scene = v; }},
        {"--level",
         [&](const std::string& v) {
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
            --i;
            continue;
        }
        const auto it = options.find(args[i]);
        if (it == options.end()) throw UsageError("unknown option \"" + args[i] + "\"");
        if (i + 1 >= args.size()) throw UsageError("missing value after " + args[i]);
        it->second(args[i + 1]);
    }
    return o;
}

// Dumps keep their keys in the order written.
using Json = nlohmann::ordered_json;

// Values as a dump shows them: a few decimals, and never "-0".
double tidy(float v) {
    return std::round(static_cast<double>(v) * 1e4) / 1e4 + 0.0;
}

void writeObject(const GameObject& o, const std::string& parentPath, Json& list) {
    const std::string path = parentPath.empty() ? o.name() : parentPath + "/" + o.name();
    const Vec3 p = o.transform().position();
    list.push_back({{"path", path},
                    {"name", o.name()},
                    {"tag", o.tag()},
                    {"layer", o.layer()},
                    {"active", o.activeInHierarchy()},
                    {"x", tidy(p.x)},
                    {"y", tidy(p.y)},
                    {"rotation", tidy(o.transform().rotation())}});
    for (const Transform* child : o.transform().children())
        writeObject(child->gameObject(), path, list);
}

// Plays a script against a running game.
class Driver {
public:
    Driver(GameHost& host, std::ostream& out, std::ostream& err)
        : host_(host), out_(out), err_(err) {}

    // The exit status if the run ends here.
    std::optional<int> run(const ScriptCommand& c) {
        using Kind = ScriptCommand::Kind;
        switch (c.kind) {
            case Kind::Frames:
                return frames(c.frames);
            case Kind::Seconds:
                return frames(framesIn(c.seconds));
            case Kind::Press:
                return pointer(true, screenPoint(c.points[0]));
            case Kind::Move:
                return pointer(down_, screenPoint(c.points[0]));
            case Kind::Release:
                return pointer(false, screenPoint(c.points[0]));
            case Kind::Tap: {
                const Vec2 at = screenPoint(c.points[0]);
                if (auto end = pointer(true, at)) return end;
                return pointer(false, at);
            }
            case Kind::Drag:
                return drag(screenPoint(c.points[0]), screenPoint(c.points[1]));
            case Kind::DumpStore:
                return dump(storeJson());
            case Kind::DumpScene:
                return dump(sceneJson());
            case Kind::DumpLog:
                return dump({{"log", Log::take()}});
            case Kind::Screenshot:
                // The window's renderer, drawing in software onto a picture of the screen size.
                try {
                    sdl::Offscreen(sdl::findAssets()).save(host_.world(), c.file);
                } catch (const std::exception& e) {
                    err_ << "screenshot " << c.file << ": " << e.what() << "\n";
                    return 1;
                }
                return std::nullopt;
            case Kind::Key:
                keys_.push_back(c.key);
                return frame();
            case Kind::Send:
                return send(c.points[0].objectName, c.message);
            case Kind::Copy:
                return copy();
            case Kind::Paste:
                return paste(c.code);
            case Kind::Record:
                return record(c.file, c.seconds);
            case Kind::Quit:
                return 0;
        }
        return std::nullopt;
    }

private:
    std::optional<int> send(const std::string& name, const std::string& message) {
        GameObject* target = host_.world().findByName(name);
        if (!target) {
            err_ << "send: no active object \"" << name << "\"\n";
            return 1;
        }
        target->sendMessage(message);
        return std::nullopt;
    }

    // One frame with the pointer as it is now; the run ends if the game asked to quit.
    std::optional<int> frame() {
        host_.input().feed(down_, position_);
        host_.input().feedKeys(std::exchange(keys_, {}), 0);
        host_.frame();
        if (host_.world().device().quitRequested) return 0;
        return std::nullopt;
    }
    static std::int64_t framesIn(double seconds) {
        return static_cast<std::int64_t>(std::ceil(seconds * kFrameRate - 1e-9));
    }
    std::optional<int> frames(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i)
            if (auto end = frame()) return end;
        return std::nullopt;
    }
    // Each pointer action is seen by one frame, so that none is lost between two commands.
    std::optional<int> pointer(bool down, Vec2 at) {
        down_ = down;
        position_ = at;
        return frame();
    }
    std::optional<int> drag(Vec2 from, Vec2 to) {
        if (auto end = pointer(true, from)) return end;
        for (int i = 1; i <= kDragSteps; ++i)
            if (auto end = pointer(true, from + (to - from) * (static_cast<float>(i) / kDragSteps)))
                return end;
        return pointer(false, to);
    }

    // The game copies as the player's Ctrl+C makes it; the code is what reached the clipboard,
    // or null when nothing did.
    std::optional<int> copy() {
        host_.clipboard().setText("");
        keys_.push_back(*Key::parse("ctrl+c"));
        if (auto end = frame()) return end;
        const std::string code = host_.clipboard().text();
        return dump({{"code", code.empty() ? Json(nullptr) : Json(code)}});
    }
    std::optional<int> paste(const std::string& code) {
        host_.clipboard().setText(code);
        keys_.push_back(*Key::parse("ctrl+v"));
        return frame();
    }

    // The frames play on as `seconds` plays them, each drawn into the recording when due.
    std::optional<int> record(const std::string& file, double seconds) {
        RunRecorder recorder(sdl::findAssets());
        try {
            recorder.start(file);
            for (std::int64_t i = framesIn(seconds); i > 0; --i) {
                if (auto end = frame()) return end;
                recorder.frame(host_.world(), 1.f / kFrameRate);
            }
            recorder.finish();
        } catch (const std::runtime_error& e) {
            err_ << "record " << file << ": " << e.what() << "\n";
            return 1;
        }
        return std::nullopt;
    }

    // The camera now showing the screen: the last enabled one on an active object.
    const Camera& screenCamera() const {
        const Camera* showing = nullptr;
        for (const Camera* c : host_.world().findAll<Camera>())
            if (c->enabled()) showing = c;
        if (!showing) throw ScriptError("no camera shows the screen");
        return *showing;
    }
    Vec2 screenPoint(const ScriptPoint& p) const {
        const Camera& camera = screenCamera();
        Vec2 world = p.world;
        if (!p.objectName.empty()) {
            const GameObject* o = host_.world().findByName(p.objectName);
            if (!o) throw ScriptError("no active object named \"" + p.objectName + "\"");
            world = o->transform().position().xy();
        }
        return camera.worldToScreen(world, host_.world().device());
    }

    std::optional<int> dump(const Json& j) {
        out_ << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
             << std::endl;
        return std::nullopt;
    }
    Json storeJson() const {
        Store& store = host_.store();
        Json entries = Json::object();
        for (const auto& [key, text] : store.dump()) {
            // An integer key never gives both fallbacks; a string key always does.
            const bool isInt = store.getInt(key, 0) != 0 || store.getInt(key, 1) != 1;
            entries[key] = isInt ? Json(store.getInt(key)) : Json(text);
        }
        return {{"store", entries}};
    }
    Json sceneJson() const {
        Json objects = Json::array();
        for (const auto& o : host_.world().objects())
            if (!o->transform().parent()) writeObject(*o, "", objects);
        return {{"scene", host_.world().sceneName()}, {"objects", objects}};
    }

    GameHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    bool down_ = false;
    Vec2 position_;
    std::vector<Key> keys_;  // pressed before the next frame
};

int play(std::istream& script, Driver& driver, std::ostream& err) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        try {
            if (auto command = parseScriptLine(line))
                if (auto end = driver.run(*command)) return *end;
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
               std::ostream& err) {
    if (options.scene && options.scene->empty()) {
        err << "cellwork: --scene needs the name of a scene, not an empty one\n";
        return 2;
    }
    std::ifstream file;
    if (options.script != "-") {
        // A folder opens as a stream that reads as an empty script.
        std::error_code error;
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
    host.world().time().deltaTime = 1.f / kFrameRate;
    const bool started = options.level   ? host.startAtLevel(options.level)
                         : options.scene ? host.start(*options.scene)
                                         : host.startGame();
    if (!started) {
        const auto log = Log::take();
        err << "cellwork: "
            << (log.empty() ? "cannot load the scene " + options.scene.value_or("Boot")
                            : log.back())
            << "\n";
        return 2;
    }
    // Where progress goes, so that a run on a damaged or read-only store says so.
    err << "cellwork: " << host.store().status().summary() << "\n";
    Driver driver(host, out, err);
    return play(options.script == "-" ? in : file, driver, err);
}

}  // namespace

int runHeadless(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    try {
        return runOptions(parseOptions(args), in, out, err);
    } catch (const UsageError& e) {
        err << "cellwork: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        err << "cellwork: the game failed: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace cw
