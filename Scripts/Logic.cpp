/*
 * Drives the program as a loop of messages and events. Play or StepPlay gathers the sorted units
 * on first use and sends the current one "Activate"; the end of its action comes back through
 * onUnitStop to UnitStop, which activates the next unit or waits for another step. While isActive
 * is set, neither entry point starts a second unit. Once Error is set, both return without sending
 * anything.
 */
#include "Scripts/Logic.h"

#include <algorithm>

#include "Scripts/CounterInt.h"
#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/EventManager.h"
#include "Scripts/Modules.h"
#include "Scripts/UnitContract.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cw {

namespace {

// Numbers outside the game's 1 to 63 that mark the ends of the list and the unique numbers.
constexpr int kEnd = 200;
constexpr int kUnique = 99;

int counterOf(const Ref<GameObject>& unit) {
    const auto* number = componentOf<CounterInt>(unit.get());
    // A unit without a CounterInt counts as 0, below the game's range, so it sorts to the front.
    return number ? number->counterInt : 0;
}

// The one comparison of the sort: negative, zero or positive.
int compareCounters(const Ref<GameObject>& a, const Ref<GameObject>& b) {
    const int x = counterOf(a), y = counterOf(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

void Logic::declare(TypeBuilder<Logic>& t) {
    t.field("UnitsArray", &Logic::UnitsArray)
        .field("CurrentUnit", &Logic::CurrentUnit)
        .field("onPlay", &Logic::onPlay)
        .field("onStepPlay", &Logic::onStepPlay)
        .field("isActive", &Logic::isActive)
        .field("Error", &Logic::Error)
        .field("SeqError", &Logic::SeqError)
        .field("Step", &Logic::Step)
        .field("Generator", &Logic::Generator)
        .field("Collector", &Logic::Collector)
        .field("CollisionAlert", &Logic::CollisionAlert)
        .field("SeqAlert", &Logic::SeqAlert)
        .message("Play", &Logic::Play)
        .message("StepPlay", &Logic::StepPlay);
}

void Logic::awake() {
    world().time().timeScale = 1;
    CollisionAlert = UnitContract::loadTemplate(world(), "Prefabs/CollisionWarning");
    SeqAlert = UnitContract::loadTemplate(world(), "Prefabs/SeqWarning");
}

void Logic::onEnable() {
    EventManager::onUnitStop.subscribe<&Logic::UnitStop>(this);
    EventManager::onError.subscribe<&Logic::ErrorStop>(this);
}

void Logic::onDisable() {
    EventManager::onUnitStop.unsubscribe<&Logic::UnitStop>(this);
    EventManager::onError.unsubscribe<&Logic::ErrorStop>(this);
}

void Logic::start() {
    if (GameObject* manager = world().findWithTag("GameManager"))
        manager->sendMessage("SwitchCamera");
    Generator = world().findByName("Generator");
    Collector = world().findByName("Collector");
}

void Logic::CreateUnitsArray() {
    const auto numbers = world().findAll<CounterInt>();
    if (numbers.empty()) return;
    for (CounterInt* n : numbers) UnitsArray.emplace_back(&n->gameObject());
    // Equal numbers come out in no set order, which does not matter: ErrorCheck stops a run that
    // has them.
    std::sort(UnitsArray.begin(), UnitsArray.end(),
              [](const auto& a, const auto& b) { return compareCounters(a, b) < 0; });
    ErrorCheck();
    CurrentUnit = 0;
    onPlay = true;
}

// A number equal to neither neighbour is unique; the others are shared. The overwrite happens
// in place, so the next comparison sees the marker where a number was.
void Logic::ErrorCheck() {
    // The end marks give the first and last unit a neighbour to differ from. Numbers 1, 2, 2, 3
    // become 99, 2, 2, 99, so the two middle units get "CounterError". List place i belongs to
    // unit i - 1 because of the mark in front.
    std::vector<int> list{kEnd};
    for (const auto& unit : UnitsArray) list.push_back(counterOf(unit));
    list.push_back(kEnd);
    for (std::size_t i = 1; i + 1 < list.size(); ++i)
        if (list[i] != list[i - 1] && list[i] != list[i + 1]) list[i] = kUnique;
    int shared = 0;
    for (std::size_t i = 1; i + 1 < list.size(); ++i) {
        if (list[i] == kUnique) continue;
        if (GameObject* unit = UnitsArray[i - 1].get()) unit->sendMessage("CounterError");
        ++shared;
    }
    if (shared == 0) return;
    Error = true;
    // Must be set before the event is raised: ErrorStop reads it to choose the sequence alert over
    // the collision alert.
    SeqError = true;
    EventManager::onError.raise();
    switchOffEditing();
}

void Logic::sendToCurrent(const char* message) {
    if (CurrentUnit < 0 || CurrentUnit >= static_cast<int>(UnitsArray.size())) return;
    if (GameObject* unit = UnitsArray[static_cast<std::size_t>(CurrentUnit)].get())
        unit->sendMessage(message);
}

void Logic::Play() {
    if (isActive || Error) return;
    if (!onPlay) {
        isActive = true;
        Step = 1;
        if (UnitsArray.empty()) CreateUnitsArray();
        if (!UnitsArray.empty() && !Error) sendToCurrent("Activate");
    }
    // Past this line Play resumes from step mode: the unit that StepPlay may have left selected is
    // deselected, then activated. Clearing onStepPlay makes UnitStop carry on to the next unit by
    // itself.
    if (!onStepPlay) return;
    onStepPlay = false;
    isActive = true;
    Step = 1;
    if (CurrentUnit == static_cast<int>(UnitsArray.size())) CurrentUnit = 0;
    EventManager::onDeselect.raise();
    sendToCurrent("Activate");
}

void Logic::StepPlay() {
    // Set even while a unit is acting, so a step asked for during continuous play lets that action
    // finish and UnitStop then holds the run.
    onStepPlay = true;
    if (isActive || Error) return;
    if (!onPlay) {
        if (UnitsArray.empty()) CreateUnitsArray();
        if (!UnitsArray.empty() && !Error) sendToCurrent("Select");
        return;
    }
    // Step alternates between selecting (0) and activating (1). After an action it is 1, so the
    // next call raises it to 2, resets it to 0 and selects the next unit; the call after that
    // activates it.
    ++Step;
    if (CurrentUnit == static_cast<int>(UnitsArray.size())) CurrentUnit = 0;
    if (Step > 1) Step = 0;
    if (Step == 0) {
        sendToCurrent("Select");
    } else if (Step == 1) {
        isActive = true;
        sendToCurrent("Activate");
    }
}

void Logic::update() {
    if (onPlay) RunTime += world().time().scaledDelta();
}

SolutionFigures Logic::figures() const {
    return {Cycles, static_cast<int>(UnitsArray.size()), RunTime};
}

void Logic::UnitStop() {
    ++Cycles;  // before the collector takes the cell this action brought
    if (GameObject* g = Generator.get()) g->sendMessage("Generate");
    if (GameObject* c = Collector.get()) c->sendMessage("Collect");
    ++CurrentUnit;
    // In step mode CurrentUnit may stay one past the last unit; Play and StepPlay wrap it when
    // they go on.
    if (onStepPlay) {
        isActive = false;
    } else {
        if (CurrentUnit == static_cast<int>(UnitsArray.size())) CurrentUnit = 0;
        isActive = true;
        sendToCurrent("Activate");
    }
    EventManager::onDeselect.raise();
}

void Logic::ErrorStop() {
    Error = true;
    switchOffEditing();
    // Either alert appears at the place of the collision template's first node, so without that
    // node neither is shown.
    const TemplatePtr& alert = SeqError ? SeqAlert : CollisionAlert;
    if (alert && CollisionAlert && !CollisionAlert->nodes.empty())
        world().instantiate(*alert, CollisionAlert->nodes.front().position, 0);
    Modules::hide(world());
    setEnabled(false);
    EventManager::onPlaySound.raise("AlertSound");
}

// Editing stays off for the rest of the run.
void Logic::switchOffEditing() {
    if (auto* drag = gameObject().getComponent<Drag>()) drag->setEnabled(false);
    if (auto* drop = gameObject().getComponent<Drop>()) drop->setEnabled(false);
}

}  // namespace cw
