/*
 * Gives tests a view of the scene they can compare: lookups by name that skip inactive objects and
 * ones about to be destroyed, and a text snapshot of the top-level objects. BusLog takes that
 * snapshot at every unit stop, so two runs compare as plain strings.
 */
#include "tests/game/GameTest.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace cw::test {

namespace {

// Counts whole steps: 3.996 at step 0.01 gives 400, the same as 4.0.
long rounded(float v, float step) {
    return std::lround(v / step);
}

}  // namespace

GameObject* GameTest::at(const std::string& name, int x, int y) const {
    for (GameObject* o : named(name)) {
        const Vec3 p = o->transform().position();
        if (std::lround(p.x) == x && std::lround(p.y) == y) return o;
    }
    return nullptr;
}

std::vector<GameObject*> GameTest::named(const std::string& name) const {
    std::vector<GameObject*> out;
    for (const auto& o : game.world.objects())
        if (o->name() == name && o->activeInHierarchy() && !o->destroyPending())
            out.push_back(o.get());
    return out;
}

bool GameTest::shown(GameObject& unit, const char* child) const {
    const Transform* t = unit.transform().find(child);
    return t && t->gameObject().activeSelf();
}

std::string GameTest::board() const {
    std::vector<std::string> lines;
    for (const auto& o : game.world.objects()) {
        if (o->destroyPending() || o->transform().parent()) continue;
        const Transform& t = o->transform();
        const Vec3 p = t.position(), s = t.lossyScale();
        std::ostringstream line;
        // The modulo comes after rounding, so a rotation of 359.7 prints as r0, like 0.
        line << o->name() << (o->activeInHierarchy() ? "" : " (off)") << " " << rounded(p.x, 0.01f)
             << "," << rounded(p.y, 0.01f) << " r" << rounded(t.rotation(), 1) % 360 << " s"
             << rounded(s.x, 0.01f) << "," << rounded(s.y, 0.01f);
        lines.push_back(line.str());
    }
    // Sorted so that the order in which objects were created does not matter.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace cw::test
