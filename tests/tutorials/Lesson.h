#pragma once
#include <string>

#include "Scripts/PlayMenu.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "tests/editing/Player.h"

namespace cw {

// A tutorial level as a new player meets it: the game's own content, entered from the first
// scene as a tap on the level's button enters it, so that the fade's end sends "StartTutorial".
// Without the fade (`fromFade` false) the level scene is loaded on its own, as the in-level
// reset reloads it, and the lesson is not started.
class Lesson : public Player {
public:
    explicit Lesson(int level, bool fromFade = true)
        : Player(level, ":memory:", GameOptions::builtInContent()) {
        if (!fromFade) {
            world().loadScene("Level_" + std::to_string(level));
            frames(2);
        }
    }

    bool shown(const std::string& overlay) {
        Transform* t = get("Tutorial").transform().find(overlay);
        return t && t->gameObject().activeSelf();
    }
    // The overlays shown now, by name.
    std::string showing() {
        std::string names;
        for (Transform* t : get("Tutorial").transform().children())
            if (t->gameObject().activeSelf())
                names += (names.empty() ? "" : " ") + t->gameObject().name();
        return names;
    }
    bool colliderOn(const std::string& name) {
        GameObject* o = find(name);
        auto* c = o ? o->getComponent<Collider>() : nullptr;
        return c && c->enabled();
    }
    // Runs until the level-complete button shows, at most a minute of game time.
    bool runUntilSolved() {
        for (int i = 0; i < 3600 && !find("LevelComplete_button"); ++i) frames(1);
        return find("LevelComplete_button") != nullptr;
    }
};

}  // namespace cw
