/*
 * Counts the units on the board by name and shows, for each kind, its allowance less the number
 * placed. One table, kSlots, ties a kind's index to its three fields, and declaring, looking up an
 * allowance and drawing all go through it. A recount asked for by message runs a frame later in a
 * routine, while start and RunStarted count at once. Once a run has started, running_ stays set
 * and dims what is still available.
 */
#include "Scripts/Modules.h"

#include <array>

#include "Scripts/EventManager.h"
#include "Scripts/UnitKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

// Pointers to members, not to values: one constant table serves every Modules, and each use
// applies a row to its own object.
struct Slot {
    int Modules::*allowance;
    Ref<GameObject> Modules::*text;
    Ref<GameObject> Modules::*icon;
};

// The kinds' fields, in the order of the kind table.
constexpr std::array<Slot, kUnitKinds.size()> kSlots{{
    {&Modules::Pusher, &Modules::Pusher_text, &Modules::Pusher_icon},
    {&Modules::Rotator, &Modules::Rotator_text, &Modules::Rotator_icon},
    {&Modules::Mover, &Modules::Mover_text, &Modules::Mover_icon},
    {&Modules::Spinner, &Modules::Spinner_text, &Modules::Spinner_icon},
    {&Modules::RP, &Modules::RP_text, &Modules::RP_icon},
    {&Modules::Switcher, &Modules::Switcher_text, &Modules::Switcher_icon},
    {&Modules::Swapper, &Modules::Swapper_text, &Modules::Swapper_icon},
}};

constexpr Color kAvailable{1, 1, 1, 1};
constexpr Color kDuringRun{1, 1, 1, 0.35f};
const Color kUsedUp{1, 1, 1, 10 / 255.f};

// An allowance of 3 with 2 placed gives 1 and the label "1"; with 3 placed, or more, it is used up
// and the label is blank.
void showRemaining(GameObject* label, GameObject* icon, int remaining, bool running) {
    const bool available = remaining >= 1;
    if (auto* text = label ? label->getComponent<TextLabel>() : nullptr) {
        text->text = available ? std::to_string(remaining) : "";
        text->color.a = running ? kDuringRun.a : 1;
    }
    if (!icon) return;
    // The collider follows availability alone: a run dims an available icon but leaves its
    // collider on.
    if (auto* collider = icon->getComponent<Collider>()) collider->setEnabled(available);
    // Used up outranks running, so a kind with none left keeps its fainter alpha of about 0.04
    // during a run, not 0.35.
    if (auto* sprite = icon->getComponent<SpriteRenderer>())
        sprite->color = !available ? kUsedUp : running ? kDuringRun : kAvailable;
}

}  // namespace

void Modules::declare(TypeBuilder<Modules>& t) {
    // Fields are named after the kind, with "_text" and "_icon" for its companions.
    for (const UnitKind& kind : kUnitKinds) {
        const Slot& slot = kSlots[unitKindIndex(kind)];
        const std::string name(kind.name);
        t.field(name.c_str(), slot.allowance)
            .field((name + "_text").c_str(), slot.text)
            .field((name + "_icon").c_str(), slot.icon);
    }
    t.message("CheckModulesCoroutine", &Modules::CheckModulesCoroutine);
}

// The pointer leads into this component, so it must not outlive it. A value written through it
// shows at the next recount.
int* Modules::allowance(std::string_view kind) {
    const UnitKind* k = unitKindNamed(kind);
    return k ? &(this->*kSlots[unitKindIndex(*k)].allowance) : nullptr;
}

void Modules::onEnable() {
    EventManager::onPlay.subscribe<&Modules::RunStarted>(this);
}

void Modules::onDisable() {
    EventManager::onPlay.unsubscribe<&Modules::RunStarted>(this);
}

void Modules::RunStarted() {
    // Set before the count, which passes it on to the drawing.
    running_ = true;
    CheckModules();
}

void Modules::recountLater(World& world) {
    if (GameObject* palette = world.findByName(kObjectName))
        palette->sendMessage("CheckModulesCoroutine");
}

void Modules::hide(World& world) {
    if (GameObject* palette = world.findByName(kObjectName)) palette->setActive(false);
}

void Modules::CheckModulesCoroutine() {
    startRoutine(recountNextFrame());
}

Routine Modules::recountNextFrame() {
    co_await nextFrame();
    CheckModules();
}

void Modules::CheckModules() {
    std::array<int, kUnitKinds.size()> placed{};
    // A tagged object whose name is no kind's counts for nothing.
    for (GameObject* unit : world().findAllWithTag("Unit"))
        if (const UnitKind* kind = unitKindNamed(unit->name())) ++placed[unitKindIndex(*kind)];
    for (const UnitKind& kind : kUnitKinds) {
        const std::size_t i = unitKindIndex(kind);
        const Slot& slot = kSlots[i];
        showRemaining((this->*slot.text).get(), (this->*slot.icon).get(),
                      this->*slot.allowance - placed[i], running_);
    }
}

}  // namespace cw
