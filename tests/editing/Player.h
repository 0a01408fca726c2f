#pragma once
#include <string>
#include <vector>

#include "Scripts/EventManager.h"
#include "Scripts/Modules.h"
#include "app/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "tests/support/ContentWith.h"

namespace cw {

// The content the editing tests play on: the game's, with the first level as it was before
// the lessons took its place (fixtures/Level_1.json).
inline const std::filesystem::path& editingContent() {
    static const ContentWith content(
        GameOptions::builtInContent(),
        {{"Levels/Level_1.json", std::string(CELLWORK_EDITING_FIXTURES) + "/Level_1.json"}});
    return content.path();
}

// A level as a player meets it: the game's frame loop with a finger driven in world units,
// and the sounds the game raised, in order.
class Player {
public:
    // `playerFolder`: where the player's own levels are; none by default.
    explicit Player(const std::string& scene, const std::string& store = ":memory:",
                    const std::filesystem::path& content = editingContent(),
                    const std::filesystem::path& playerFolder = {})
        : host_(options(store, content, playerFolder)) {
        EventManager::onPlaySound.subscribe<&Player::hear>(this);
        Log::take();
        started_ = host_.start(scene);
        frames(1);  // the scene's first frame: its own start-up, before the player acts
        sounds_.clear();
    }
    // The game from its first scene, "Boot", entering level n as a tap on its button would.
    explicit Player(int level, const std::string& store = ":memory:",
                    const std::filesystem::path& content = editingContent())
        : host_(options(store, content, {})) {
        EventManager::onPlaySound.subscribe<&Player::hear>(this);
        Log::take();
        started_ = host_.startAtLevel(level);
        sounds_.clear();
    }
    ~Player() { EventManager::onPlaySound.unsubscribe<&Player::hear>(this); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool started() const { return started_; }
    World& world() { return host_.world(); }
    Store& store() { return host_.store(); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) step(down_, finger_);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // One frame each.
    void press(Vec2 at) { step(true, at); }
    void move(Vec2 at) { step(true, at); }
    void release(Vec2 at) { step(false, at); }
    // A key pressed for one frame ("escape", "ctrl+z"), and wheel steps in one frame.
    void key(const std::string& description) {
        const auto k = Key::parse(description);
        if (!k) throw std::runtime_error("no key \"" + description + "\"");
        keys_.push_back(*k);
        frames(1);
    }
    void wheel(int steps) {
        wheel_ = steps;
        frames(1);
    }
    // The pointer moves with no button down (a mouse).
    void hover(Vec2 at) { step(false, at); }
    void tap(Vec2 at) {
        press(at);
        release(at);
    }
    void tap(const char* name) { tap(at(name)); }
    // Press, a straight path over `steps` frames, release at the end.
    void drag(Vec2 from, Vec2 to, int steps = 10) {
        press(from);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps));
        release(to);
    }

    GameObject* find(const std::string& name) { return world().findByName(name); }
    GameObject& get(const std::string& name) {
        GameObject* o = find(name);
        if (!o) throw std::runtime_error("no active object \"" + name + "\"");
        return *o;
    }
    Vec2 at(const std::string& name) { return get(name).transform().position().xy(); }
    // The placed unit standing at a board position, if any.
    GameObject* unitAt(Vec2 position) {
        for (GameObject* o : world().findAllWithTag("Unit"))
            if ((o->transform().position().xy() - position).lengthSquared() < 1e-6f) return o;
        return nullptr;
    }

    // Takes a unit from the palette and sets it down on a board position: the finger lets go
    // 0.25 under it, as the carried unit rides that high above the finger; a mouse lets go on it.
    void place(const std::string& kind, Vec2 cell) {
        drag(at(kind + "_icon"), {cell.x, cell.y - (touch_ ? 0.25f : 0.f)});
    }
    // From now on the pointer is a mouse (true) or a finger (false, the start).
    void useMouse(bool mouse = true) { touch_ = !mouse; }
    // As place, and the unit that now stands there, one frame later.
    GameObject& put(const std::string& kind, Vec2 cell) {
        place(kind, cell);
        frames(1);
        GameObject* unit = unitAt(cell);
        if (!unit) throw std::runtime_error("no " + kind + " placed");
        return *unit;
    }
    // The level allows this many units of the kind; the palette shows it at once.
    void allow(const std::string& kind, int count);
    // A child of an object, by path ("PointOne" of "UnitMenu3").
    GameObject& child(const std::string& parent, const std::string& path) {
        Transform* t = get(parent).transform().find(path);
        if (!t) throw std::runtime_error("no \"" + path + "\" under \"" + parent + "\"");
        return t->gameObject();
    }
    Vec2 at(const std::string& parent, const std::string& path) {
        return child(parent, path).transform().position().xy();
    }

    // Sounds raised since the last call.
    std::vector<std::string> takeSounds() { return std::exchange(sounds_, {}); }
    void hear(std::string name) { sounds_.push_back(std::move(name)); }

private:
    static GameOptions options(const std::string& store, const std::filesystem::path& content,
                               const std::filesystem::path& playerFolder) {
        GameOptions o;
        o.store = store;
        o.content = content;
        o.playerFolder = playerFolder;
        return o;
    }
    void step(bool down, Vec2 at) {
        down_ = down;
        finger_ = at;
        host_.input().feed(down, toScreen(at), touch_);
        host_.input().feedKeys(std::exchange(keys_, {}), std::exchange(wheel_, 0));
        host_.frame();
    }
    // Through the camera now showing the screen: the last enabled one.
    Vec2 toScreen(Vec2 at) {
        const Camera* showing = Camera::showing(world());
        return showing ? showing->worldToScreen(at, world().device()) : at;
    }

    GameHost host_;
    bool started_ = false;
    bool down_ = false;
    bool touch_ = true;
    Vec2 finger_;
    std::vector<Key> keys_;  // pressed before the next frame
    int wheel_ = 0;
    std::vector<std::string> sounds_;
};

inline void Player::allow(const std::string& kind, int count) {
    auto& palette = *get("Icon_menu").getComponent<Modules>();
    *palette.allowance(kind) = count;
    palette.CheckModules();
}

}  // namespace cw
