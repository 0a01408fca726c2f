#pragma once
#include <string>

#include "Scripts/PlayMenu.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"
#include "tests/editing/Player.h"

namespace cw {

// A tutorial level as a new player meets it: the game's own content, and "StartTutorial" sent
// as the fade into the level sends it when it ends.
class Lesson : public Player {
public:
    explicit Lesson(const std::string& scene, bool start = true)
        : Player(scene, ":memory:", GameOptions::builtInContent()) {
        if (start) get("Tutorial").sendMessage("StartTutorial");
        frames(1);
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
