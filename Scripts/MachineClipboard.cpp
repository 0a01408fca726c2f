/*
 * Turns the keys into one of two chains. Copying reads a machine from SaveLoad, encodes it and
 * puts the text on the clipboard. Pasting decodes the clipboard text, checks level, allowance and
 * free cells in turn, and calls SaveLoad::place only after the last check has passed, which is
 * what makes a paste all or nothing. Each check that fails ends the paste with its own message.
 */
#include "Scripts/MachineClipboard.h"

#include <array>

#include "Scripts/EventManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/Gesture.h"
#include "Scripts/Layer.h"
#include "Scripts/Modules.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/SaveLoad.h"
#include "Scripts/ScreenMessage.h"
#include "Scripts/UndoHistory.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"

namespace cw {

namespace {

std::string units(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " unit" : " units");
}

void refuse(World& world, const std::string& why) {
    ScreenMessage::say(world, "Not pasted: " + why);
}

}  // namespace

void MachineClipboard::declare(TypeBuilder<MachineClipboard>&) {}

void MachineClipboard::update() {
    if (GameManager::isGameOnPause || GameManager::_onFade) return;
    const Input& input = world().get<Input>();
    if (input.pressed("ctrl+c")) copy();
    if (input.pressed("ctrl+v")) paste();
}

bool MachineClipboard::running() {
    auto* menu = gameObject().getComponent<PlayMenu>();
    return menu && menu->_play;
}

void MachineClipboard::copy() {
    auto* saveLoad = gameObject().getComponent<SaveLoad>();
    if (!saveLoad) return;
    // A run moves the units about; the machine is the board the run started from.
    const MachineCode::Machine machine = running() ? saveLoad->savedMachine() : saveLoad->machine();
    if (machine.empty()) {
        ScreenMessage::say(world(), "Nothing to copy: the board is empty");
        return;
    }
    const auto code = MachineCode::encode(saveLoad->LevelCounter, machine);
    if (const auto* refusal = std::get_if<MachineCode::Refusal>(&code)) {
        ScreenMessage::say(world(), "Not copied: " + refusal->why);
        return;
    }
    world().get<Clipboard>().setText(std::get<std::string>(code));
    ScreenMessage::say(world(), "Machine copied (" + units(machine.size()) + ")");
}

void MachineClipboard::paste() {
    auto* saveLoad = gameObject().getComponent<SaveLoad>();
    if (!saveLoad) return;
    // Tested before the clipboard is read, because the checks further down look at units where
    // they stand now, and during a run that is not where the board was set up.
    if (running()) return refuse(world(), "stop the run first");
    const auto decoded = MachineCode::decode(world().get<Clipboard>().text());
    if (const auto* refusal = std::get_if<MachineCode::Refusal>(&decoded))
        return refuse(world(), refusal->why);
    const MachineCode::Decoded& code = std::get<MachineCode::Decoded>(decoded);
    if (code.level != saveLoad->LevelCounter)
        return refuse(world(), "the machine is for level " + std::to_string(code.level) +
                                   ", this is level " + std::to_string(saveLoad->LevelCounter));
    if (auto why = overAllowance(code.machine)) return refuse(world(), *why);
    // Any new check belongs above the edit below: once place has run, refusing would leave units
    // on the board.
    if (auto why = blocked(code.machine)) return refuse(world(), *why);
    // One step of the undo history, as any other edit of the board.
    UndoHistory::edit(world(), [&] { saveLoad->place(code.machine); });
    EventManager::onPlaySound.raise("Drop");
    ScreenMessage::say(world(), "Machine pasted (" + units(code.machine.size()) + ")");
}

// The units already on the board count against the allowance too.
std::optional<std::string> MachineClipboard::overAllowance(const MachineCode::Machine& machine) {
    GameObject* palette = world().findByName("Icon_menu");
    auto* modules = palette ? palette->getComponent<Modules>() : nullptr;
    std::array<int, kUnitKinds.size()> wanted{};
    // Units on the board and units in the code go into the same tally, one slot for each kind. A
    // tagged unit whose name matches no kind is left out of it.
    for (GameObject* unit : world().findAllWithTag("Unit"))
        if (const UnitKind* kind = unitKindNamed(unit->name())) ++wanted[unitKindIndex(*kind)];
    for (const MachineCode::Part& part : machine)
        ++wanted[unitKindIndex(MachineCode::kindOf(part.piece))];
    for (const UnitKind& kind : kUnitKinds) {
        const int* allowed = modules ? modules->allowance(kind.name) : nullptr;
        // A kind the palette does not list, or a level without a palette, allows none, so a single
        // unit of that kind refuses the paste. A kind nobody wants still passes, as 0 is not above
        // 0.
        const int allowance = allowed ? *allowed : 0;
        const int n = wanted[unitKindIndex(kind)];
        // With 2 Swappers on the board, 3 in the code and an allowance of 4, n is 5 and the text
        // reads "5 Swappers on the board, the level allows 4".
        if (n > allowance)
            return std::to_string(n) + " " + std::string(kind.name) + (n == 1 ? "" : "s") +
                   " on the board, the level allows " + std::to_string(allowance);
    }
    return std::nullopt;
}

// Units want a free board cell; swap points a board cell with no obstacle or station, as a
// dragged swap point does.
std::optional<std::string> MachineClipboard::blocked(const MachineCode::Machine& machine) {
    // True when the query finds anything of the given layers at the cell.
    auto holds = [&](int x, int y, int layers) {
        return Gesture::query(world(), {static_cast<float>(x), static_cast<float>(y)}, layers) !=
               nullptr;
    };
    auto boardCell = [&](int x, int y) { return holds(x, y, mask({Layer::BoardCell})); };
    // Only the board as it stands is queried, as nothing of the machine is placed yet. Two units
    // of the code on one cell need no test here, because decoding accepts rising positions only.
    for (const MachineCode::Part& part : machine) {
        if (!boardCell(part.x, part.y))
            return "no board cell at " + MachineCode::at(part.x, part.y);
        if (holds(part.x, part.y, kUnitBlockers))
            return MachineCode::at(part.x, part.y) + " is taken";
        if (const auto* s = std::get_if<BoardRecord::Swapper>(&part.piece))
            for (const BoardRecord::Point* p : {&s->one, &s->two}) {
                // A Swapper may be pasted with a point not placed; such a point has no cell to
                // test.
                if (!p->set) continue;
                const std::string where = MachineCode::at(p->x, p->y);
                if (!boardCell(p->x, p->y))
                    return "no board cell at " + where + " for a swap point";
                if (holds(p->x, p->y, kSwapPointBlockers))
                    return where + " is taken for a swap point";
            }
    }
    return std::nullopt;
}

}  // namespace cw
