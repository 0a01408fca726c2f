/*
 * Gives the unit kinds and stations one shared set of small board operations that keep no state of
 * their own. Object references are tested before use, so a part that a template leaves unset is
 * skipped or gives null. Results reach the rest of the game through EventManager or the return
 * value.
 */
#include "Scripts/UnitContract.h"

#include "Scripts/CounterInt.h"
#include "platform/content/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw::UnitContract {

namespace {

// The layer number is taken modulo 32.
bool inMask(int mask, int layer) {
    // The cast to unsigned makes the shift fill with zeros even when bit 31 is set. Mask 4 with
    // layer 2 gives 1; layer 33 reads bit 1.
    return ((static_cast<unsigned>(mask) >> (static_cast<unsigned>(layer) % 32u)) & 1u) != 0;
}

}  // namespace

bool reportContact(int mask, const Collider& other) {
    const GameObject& party = other.gameObject();
    if (!inMask(mask, party.layer())) return false;
    Log::write(party.name());
    EventManager::onError.raise();
    return true;
}

Collider* queryAt(const Ref<GameObject>& point, int mask) {
    GameObject* at = point.get();
    if (!at) return nullptr;
    Physics* physics = at->world().find<Physics>();
    return physics ? physics->query(at->transform().position().xy(), mask) : nullptr;
}

void show(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}

void setBool(const Ref<Animator>& animator, const char* parameter, bool value) {
    if (Animator* a = animator.get()) a->setBool(parameter, value);
}

void playSound(const std::string& name) {
    EventManager::onPlaySound.raise(name);
}

void putOnBoard(GameObject& held) {
    Transform& t = held.transform();
    const Vec3 p = t.position();
    // Position (2.5, 3.5) becomes (2, 4). The scale below is relative to a parent, so Release
    // detaches first where its kind had attached the object.
    t.setPosition({roundHalfEven(p.x), roundHalfEven(p.y), 0});
    t.setLocalScale({1, 1, 1});
}

float lerpAngle(float from, float to, float t) {
    float difference = normalizeAngle(to - from);
    // From 350 to 10 the difference is 20, so t 0.5 gives 360; the result is not wrapped back.
    // Exactly 180 stays positive and turns counter-clockwise.
    if (difference > 180) difference -= 360;
    return from + difference * t;
}

void writeCounter(GameObject& unit, const Ref<TextLabel>& label, int counter) {
    if (TextLabel* text = label.get()) text->text = std::to_string(counter);
    if (auto* number = unit.getComponent<CounterInt>()) number->counterInt = counter;
}

bool toggleStandby(const Ref<GameObject>& standby, bool wasOn) {
    GameObject* marker = standby.get();
    // Without a marker the caller's flag is flipped; with one, its visibility decides and wasOn is
    // ignored. A shown marker means off, so hiding it returns true.
    if (!marker) return !wasOn;
    const bool wasShown = marker->activeSelf();
    marker->setActive(!wasShown);
    return wasShown;
}

Routine stopRoutine() {
    co_await nextFrame();
    EventManager::onUnitStop.raise();
}

void restart(const Ref<GameObject>& effect) {
    show(effect, false);
    show(effect, true);
}

void coverOwnPosition(GameObject& station) {
    // Board positions are whole numbers, so 0.4 stays short of the halfway line to a neighbour at
    // 0.5.
    if (Physics* physics = station.world().find<Physics>())
        physics->replaceWithCircle(station, 0.4f);
}

TemplatePtr loadTemplate(World& world, const char* path) {
    Content* content = world.find<Content>();
    // A world without Content gives null with no log entry; callers must test the result either
    // way.
    if (!content) return nullptr;
    try {
        return content->loadTemplate(path);
    } catch (const ContentError& e) {
        Log::write(e.what());
        return nullptr;
    }
}

}  // namespace cw::UnitContract
