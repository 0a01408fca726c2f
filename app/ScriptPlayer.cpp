/*
 * Carries out parsed script commands on a running game. Commands that take time come down to
 * frame(), which feeds the current pointer and waiting keys to the input, advances the host once
 * and looks for a quit request; dumps, screenshots and `send` act at once, without a frame.
 * Pointer state lives in the player between commands, so a press holds until a release.
 * Throughout, an empty result means the script goes on and a number is the exit status that ends
 * it, which is why each multi-frame command passes on an early end at once.
 */
#include "app/ScriptPlayer.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "app/GameHost.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

// Dumps keep their keys in the order written.
using Json = nlohmann::ordered_json;

// Values as a dump shows them: a few decimals, and never "-0".
double tidy(float v) {
    // Rounds to four decimals, so 1.23456 gives 1.2346. A tiny negative such as -0.00001 rounds to
    // -0, and adding 0.0 turns that into plain 0.
    return std::round(static_cast<double>(v) * 1e4) / 1e4 + 0.0;
}

// Adds the object and then its descendants to one flat list, parents first. The tree survives only
// in "path", as in "Board/Cell". Inactive objects are written too, with "active" false.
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

Json storeJson(Store& store) {
    Json entries = Json::object();
    for (const auto& [key, text] : store.dump()) {
        // An integer key never gives both fallbacks; a string key always does.
        const bool isInt = store.getInt(key, 0) != 0 || store.getInt(key, 1) != 1;
        // Both probes are needed: a stored 0 equals the first fallback but not the second, and a
        // stored 1 the other way round. A string returns each fallback unchanged and so is written
        // as text.
        entries[key] = isInt ? Json(store.getInt(key)) : Json(text);
    }
    return {{"store", entries}};
}

Json sceneJson(World& world) {
    Json objects = Json::array();
    for (const auto& o : world.objects())
        if (!o->transform().parent()) writeObject(*o, "", objects);
    return {{"scene", world.sceneName()}, {"objects", objects}};
}

}  // namespace

// The host and both streams are kept by reference and must outlive the player. The two drawing
// functions may be empty; a command that needs one then fails with a message.
ScriptPlayer::ScriptPlayer(GameHost& host, std::ostream& out, std::ostream& err,
                           ScreenshotSaver screenshot, PictureDrawer pictures)
    : host_(host),
      out_(out),
      err_(err),
      screenshot_(std::move(screenshot)),
      pictures_(std::move(pictures)) {}

std::optional<int> ScriptPlayer::run(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    auto dump = [&](const Json& j) -> std::optional<int> {
        // Each dump is one line, flushed at once. Bytes that aren't valid UTF-8 are replaced,
        // where the library's default would be to throw.
        out_ << j.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
        return std::nullopt;
    };
    switch (c.kind) {
        case Kind::Frames:
            return frames(c.frames);
        case Kind::Seconds:
            return frames(framesIn(c.seconds));
        case Kind::Press:
            return pointer(true, screenPoint(c.points[0]));
        case Kind::Move:
            // A move keeps the button as it was, so it drags after a press and hovers after a
            // release.
            return pointer(down_, screenPoint(c.points[0]));
        case Kind::Release:
            return pointer(false, screenPoint(c.points[0]));
        case Kind::Tap: {
            // The point is worked out once, so the release lands where the press did even if the
            // named object moves during the first frame.
            const Vec2 at = screenPoint(c.points[0]);
            if (auto end = pointer(true, at)) return end;
            return pointer(false, at);
        }
        case Kind::Drag:
            return drag(screenPoint(c.points[0]), screenPoint(c.points[1]));
        case Kind::DumpStore:
            return dump(storeJson(host_.store()));
        case Kind::DumpScene:
            return dump(sceneJson(host_.world()));
        case Kind::DumpLog:
            return dump({{"log", Log::take()}});
        case Kind::Screenshot:
            return screenshot(c.file);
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

// One frame with the pointer as it is now; the run ends if the game asked to quit.
std::optional<int> ScriptPlayer::frame() {
    // Input has to be fed before the host's frame for that frame to see it. The exchange empties
    // the queue, so a key is fed to one frame only, while the pointer is fed again each time. The
    // check set by afterEachFrame also runs on the frame that asks to quit.
    host_.input().feed(down_, position_);
    host_.input().feedKeys(std::exchange(keys_, {}), 0);
    host_.frame();
    if (afterFrame_) afterFrame_();
    if (host_.world().device().quitRequested) return 0;
    return std::nullopt;
}

std::int64_t ScriptPlayer::framesIn(double seconds) {
    // Rounds up, so 0.01 s (0.6 of a frame) still plays one frame. The small subtraction absorbs
    // floating-point noise: a product a hair above 30 stays 30 instead of becoming 31.
    return static_cast<std::int64_t>(std::ceil(seconds * kFrameRate - 1e-9));
}

// The game copies as the player's Ctrl+C makes it; the code is what reached the clipboard, or
// null when nothing did.
std::optional<int> ScriptPlayer::copy() {
    // Emptied first, so that text left from an earlier copy or paste can't be reported as this
    // copy's result.
    host_.clipboard().setText("");
    keys_.push_back(*Key::parse("ctrl+c"));
    if (auto end = frame()) return end;
    const std::string code = host_.clipboard().text();
    out_ << Json{{"code", code.empty() ? Json(nullptr) : Json(code)}}.dump() << std::endl;
    return std::nullopt;
}

std::optional<int> ScriptPlayer::paste(const std::string& code) {
    host_.clipboard().setText(code);
    keys_.push_back(*Key::parse("ctrl+v"));
    return frame();
}

// The frames play on as `seconds` plays them, each drawn into the recording when due.
std::optional<int> ScriptPlayer::record(const std::string& file, double seconds) {
    RunRecorder recorder(pictures_);
    try {
        recorder.start(file);
        for (std::int64_t i = framesIn(seconds); i > 0; --i) {
            if (auto end = frame()) return end;
            // The recorder takes 30 pictures a second and the game runs at 60 frames, so every
            // second call draws: one second is 60 frames and 30 pictures. With 0 seconds nothing
            // is drawn, finish() throws and the command ends with status 1.
            recorder.frame(host_.world(), 1.f / kFrameRate);
        }
        recorder.finish();
    } catch (const std::runtime_error& e) {
        err_ << "record " << file << ": " << e.what() << "\n";
        return 1;
    }
    return std::nullopt;
}

std::optional<int> ScriptPlayer::frames(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i)
        if (auto end = frame()) return end;
    return std::nullopt;
}

std::optional<int> ScriptPlayer::pointer(bool down, Vec2 at) {
    down_ = down;
    position_ = at;
    return frame();
}

// Takes 12 frames: the press, ten even steps with the button held, and the release. From x = 0 to
// x = 100 the steps are at 10, 20 and so on to 100, so the pointer has already reached the end
// before it is let go. The cast to float matters, as integer division would give 0 for all but the
// last step.
std::optional<int> ScriptPlayer::drag(Vec2 from, Vec2 to) {
    if (auto end = pointer(true, from)) return end;
    for (int i = 1; i <= kDragSteps; ++i)
        if (auto end = pointer(true, from + (to - from) * (static_cast<float>(i) / kDragSteps)))
            return end;
    return pointer(false, to);
}

std::optional<int> ScriptPlayer::send(const std::string& name, const std::string& message) {
    GameObject* target = host_.world().findByName(name);
    if (!target) {
        err_ << "send: no active object \"" << name << "\"\n";
        return 1;
    }
    // Runs the message right here, between frames; the game's own response in later frames needs a
    // `frames` or `seconds` command after it.
    target->sendMessage(message);
    return std::nullopt;
}

// The window's renderer, drawing in software onto a picture of the screen size.
std::optional<int> ScriptPlayer::screenshot(const std::filesystem::path& file) {
    try {
        if (!screenshot_) throw std::runtime_error("no renderer to draw with");
        screenshot_(host_.world(), file);
    } catch (const std::exception& e) {
        err_ << "screenshot " << file.string() << ": " << e.what() << "\n";
        return 1;
    }
    return std::nullopt;
}

const Camera* ScriptPlayer::screenCamera(World& world) {
    const Camera* showing = nullptr;
    for (const Camera* c : world.findAll<Camera>())
        if (c->enabled()) showing = c;
    return showing;
}

// Uses the camera and the object's position as they are at the time of the call. A missing camera
// or object throws ScriptError instead of giving a status, and the camera is required even for a
// plain point.
Vec2 ScriptPlayer::screenPoint(const ScriptPoint& p) const {
    const Camera* camera = screenCamera(host_.world());
    if (!camera) throw ScriptError("no camera shows the screen");
    Vec2 world = p.world;
    if (!p.objectName.empty()) {
        const GameObject* o = host_.world().findByName(p.objectName);
        if (!o) throw ScriptError("no active object named \"" + p.objectName + "\"");
        world = o->transform().position().xy();
    }
    return camera->worldToScreen(world, host_.world().device());
}

}  // namespace cw
