/*
 * Turns the units on the board into record texts and back. Saving goes from the physics query in
 * partAt through board() to one store key per position; loading reads those keys into a Machine,
 * and place() builds each part through the rebuild overload for its type. replaceBoard takes the
 * same building path from records held in memory, after clearing the old units. The templates are
 * filled in awake, so nothing can be built before it has run, and each walk over the board uses
 * the same x-outer, y-inner order.
 */
#include "Scripts/SaveLoad.h"

#include <array>

#include "Scripts/AnyUnitKind.h"
#include "Scripts/CounterInt.h"
#include "Scripts/Layer.h"
#include "Scripts/LineRendererSwapper.h"
#include "Scripts/Modules.h"
#include "Scripts/Swapper.h"
#include "Scripts/UndoHistory.h"
#include "Scripts/UnitContract.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

// Seven columns by nine rows, 63 positions; the size of the Board that board() returns.
constexpr std::size_t kPositions =
    (BoardRecord::kMaxX - BoardRecord::kMinX + 1) * (BoardRecord::kMaxY - BoardRecord::kMinY + 1);

// Every board position in the order of the store's records, with its place in a Board.
template <class Visit>
void forEachPosition(Visit visit) {
    // The index follows the walk: (1,3) is 0, (1,11) is 8, (2,3) is 9. Changing the loop order
    // would move every record of a Board kept in memory to another position, while the store,
    // keyed by x and y, would not notice.
    std::size_t i = 0;
    for (int x = BoardRecord::kMinX; x <= BoardRecord::kMaxX; ++x)
        for (int y = BoardRecord::kMinY; y <= BoardRecord::kMaxY; ++y) visit(x, y, i++);
}

// The seven template fields in the order of the kind table.
constexpr std::array<TemplatePtr SaveLoad::*, kUnitKinds.size()> kPrefabs{
    &SaveLoad::PusherPrefab,  &SaveLoad::RotatorPrefab, &SaveLoad::MoverPrefab,
    &SaveLoad::SpinnerPrefab, &SaveLoad::RPPrefab,      &SaveLoad::SwitcherPrefab,
    &SaveLoad::SwapperPrefab};

// A unit without a counter is recorded with number 0.
int sequenceNumber(GameObject& unit) {
    auto* counter = unit.getComponent<CounterInt>();
    return counter ? counter->counterInt : 0;
}

SpriteRenderer* signOf(const Ref<GameObject>& sign) {
    return sign ? sign->getComponent<SpriteRenderer>() : nullptr;
}

// Reads one swap point for the record. An inactive point still has its position written but is
// marked as not set, and restorePoint then ignores it. The angle is taken from the sign, not from
// the point, and only for an arrow.
BoardRecord::Point pointRecord(const Ref<GameObject>& point, const Ref<GameObject>& sign) {
    BoardRecord::Point p;
    if (GameObject* o = point.get()) {
        p.set = o->activeSelf();
        const Vec3 at = o->transform().position();
        p.x = BoardRecord::wholeNumber(at.x);
        p.y = BoardRecord::wholeNumber(at.y);
    }
    SpriteRenderer* sprite = signOf(sign);
    // A missing sign, or one showing another sprite, is recorded as a dot.
    const bool arrow = sprite && sprite->sprite == Swapper::kArrowSprite;
    p.marker = arrow ? BoardRecord::Marker::Arrow : BoardRecord::Marker::Dot;
    if (arrow) p.angle = BoardRecord::wholeAngle(sign->transform().rotation());
    return p;
}

// Puts a recorded point back on a newly built swapper. A point that was not set leaves the
// swapper's own as its template made it, and a missing sign only skips the sprite and its
// rotation.
void restorePoint(const BoardRecord::Point& p, const Ref<GameObject>& point,
                  const Ref<GameObject>& sign, const Swapper& swapper) {
    GameObject* o = point.get();
    if (!p.set || !o) return;
    o->transform().setPosition({static_cast<float>(p.x), static_cast<float>(p.y), 0});
    LineRendererSwapper::keepUpright(*o);
    if (SpriteRenderer* sprite = signOf(sign)) {
        if (p.marker == BoardRecord::Marker::Dot) sprite->sprite = swapper.spriteDot;
        if (p.marker == BoardRecord::Marker::Arrow) sprite->sprite = swapper.spriteArrow;
        sign->transform().setRotation(static_cast<float>(p.angle));
    }
    // Switched on last, so that the point appears already in its place and with its sign.
    o->setActive(true);
}

}  // namespace

// The two messages are reached by name: PlayMenu sends "SaveLevel" as a string, so renaming one
// here without its senders breaks the link.
void SaveLoad::declare(TypeBuilder<SaveLoad>& t) {
    t.field("PusherPrefab", &SaveLoad::PusherPrefab)
        .field("RotatorPrefab", &SaveLoad::RotatorPrefab)
        .field("MoverPrefab", &SaveLoad::MoverPrefab)
        .field("SpinnerPrefab", &SaveLoad::SpinnerPrefab)
        .field("RPPrefab", &SaveLoad::RPPrefab)
        .field("SwitcherPrefab", &SaveLoad::SwitcherPrefab)
        .field("SwapperPrefab", &SaveLoad::SwapperPrefab)
        .field("LevelCounter_inGame", &SaveLoad::LevelCounter_inGame)
        .field("LevelCounter", &SaveLoad::LevelCounter)
        .field("LevelName", &SaveLoad::LevelName)
        .message("SaveLevel", &SaveLoad::SaveLevel)
        .message("LoadLevel", &SaveLoad::LoadLevel);
}

int SaveLoad::currentLevel(World& world) {
    GameObject* camera = world.findWithTag("MainCamera");
    auto* saveLoad = camera ? camera->getComponent<SaveLoad>() : nullptr;
    return saveLoad ? saveLoad->LevelCounter : 0;
}

void SaveLoad::awake() {
    UndoHistory::of(world());  // there from the start, so that the scene does not grow later
    // kPrefabs is indexed by the kind's place in kUnitKinds, so both tables must keep the same
    // order, or a kind would be built from another's template. This loop replaces whatever the
    // template fields held before.
    for (const UnitKind& kind : kUnitKinds)
        this->*kPrefabs[unitKindIndex(kind)] =
            UnitContract::loadTemplate(world(), std::string(kind.prefab).c_str());
}

void SaveLoad::start() {
    UndoHistory::of(world()).levelStarted(LevelCounter);
    GameObject* label = LevelCounter_inGame.get();
    auto* text = label ? label->getComponent<TextLabel>() : nullptr;
    if (text) text->text = LevelName.empty() ? "Level: " + std::to_string(LevelCounter) : LevelName;
}

// Empty positions are written as well, so that a unit saved earlier at a place now empty does not
// come back on loading. The board is read completely before the first write, and the flush follows
// the last.
void SaveLoad::SaveLevel() {
    Store& store = world().get<Store>();
    const Board records = board();
    forEachPosition([&](int x, int y, std::size_t i) {
        store.setString(BoardRecord::key(LevelCounter, x, y), records[i]);
    });
    store.flush();
}

// The result has an entry for each position, occupied or not; a single unit at (2,4) fills entry
// 10 and the others hold kEmpty.
SaveLoad::Board SaveLoad::board() {
    Board records(kPositions);
    forEachPosition([&](int x, int y, std::size_t i) {
        const auto part = partAt(x, y);
        records[i] = part ? MachineCode::record(part->piece) : std::string(BoardRecord::kEmpty);
    });
    return records;
}

void SaveLoad::replaceBoard(const Board& records) {
    for (GameObject* unit : world().findAllWithTag("Unit")) {
        if (!unitKindNamed(unit->name())) continue;  // the generator and the collector stay
        // Off at once, so that the units built in their place this frame are the ones found.
        if (auto* collider = unit->getComponent<Collider>()) collider->setEnabled(false);
        unit->destroy();
    }
    MachineCode::Machine machine;
    forEachPosition([&](int x, int y, std::size_t i) {
        // A Board that is too short is not read past its end: the missing positions are read as an
        // empty text. Only unit and swapper values become parts; for other values nothing is
        // built.
        const BoardRecord::Value value =
            BoardRecord::read(i < records.size() ? records[i] : std::string());
        if (auto* unit = std::get_if<BoardRecord::Unit>(&value)) machine.push_back({x, y, *unit});
        if (auto* swapper = std::get_if<BoardRecord::Swapper>(&value))
            machine.push_back({x, y, *swapper});
    });
    place(machine);
}

// Finds the unit at the exact centre of a position. Something on the unit layer without the "Unit"
// tag, or a unit already destroyed but not yet removed, counts as nothing there.
std::optional<MachineCode::Part> SaveLoad::partAt(int x, int y) {
    const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    Collider* occupant = world().get<Physics>().query(at, mask({Layer::Unit}));
    if (!occupant || occupant->gameObject().tag() != "Unit" ||
        occupant->gameObject().destroyPending())
        return std::nullopt;
    GameObject& unit = occupant->gameObject();
    const UnitKind* kind = unitKindNamed(unit.name());
    // Tagged as a unit but not in the kind table, as the generator and the collector are: there is
    // no record for it, so it is logged and the position counts as empty.
    if (!kind) {
        Log::write("SaveLevel: \"" + unit.name() + "\" at " + std::to_string(x) + "x" +
                   std::to_string(y) + " is no unit kind; saved as empty");
        return std::nullopt;
    }
    // A swapper's record has its two points where the other kinds have facing and colour, so it is
    // a type of its own.
    if (kind->name == "Swapper") {
        BoardRecord::Swapper s;
        s.number = sequenceNumber(unit);
        if (auto* swapper = unit.getComponent<Swapper>()) {
            s.one = pointRecord(swapper->PointOne, swapper->PointOneSprite);
            s.two = pointRecord(swapper->PointTwo, swapper->PointTwoSprite);
        }
        return MachineCode::Part{x, y, s};
    }
    return MachineCode::Part{
        x, y,
        BoardRecord::Unit{kind, BoardRecord::facingField(unit.transform().rotation()),
                          BoardRecord::colourField(*kind, unitIsRed(unit)), sequenceNumber(unit)}};
}

// Lists only the occupied positions, unlike board(); each part carries its own x and y, so the
// index in the list says nothing about its place.
MachineCode::Machine SaveLoad::machine() {
    MachineCode::Machine out;
    for (int x = BoardRecord::kMinX; x <= BoardRecord::kMaxX; ++x)
        for (int y = BoardRecord::kMinY; y <= BoardRecord::kMaxY; ++y)
            if (auto part = partAt(x, y)) out.push_back(std::move(*part));
    return out;
}

MachineCode::Machine SaveLoad::savedMachine() {
    Store& store = world().get<Store>();
    MachineCode::Machine out;
    for (int x = BoardRecord::kMinX; x <= BoardRecord::kMaxX; ++x)
        for (int y = BoardRecord::kMinY; y <= BoardRecord::kMaxY; ++y) {
            const std::string key = BoardRecord::key(LevelCounter, x, y);
            const BoardRecord::Value value = BoardRecord::read(store.getString(key, ""));
            if (auto* unit = std::get_if<BoardRecord::Unit>(&value)) out.push_back({x, y, *unit});
            if (auto* swapper = std::get_if<BoardRecord::Swapper>(&value))
                out.push_back({x, y, *swapper});
            // One unreadable record costs only its own position; the rest of the board still
            // loads.
            if (auto* broken = std::get_if<BoardRecord::Broken>(&value))
                Log::write("saved board: record \"" + key + "\" skipped: " + broken->why);
        }
    return out;
}

// The type held in the piece selects the rebuild overload. The recount is asked for once, after
// the last part, not for each unit. Units already on the board are not removed here; replaceBoard
// does that before it calls this.
void SaveLoad::place(const MachineCode::Machine& machine) {
    for (const MachineCode::Part& part : machine)
        std::visit([&](const auto& piece) { rebuild(part.x, part.y, piece); }, part.piece);
    Modules::recountLater(world());
}

void SaveLoad::LoadLevel() {
    place(savedMachine());
}

const TemplatePtr& SaveLoad::prefabOf(const UnitKind& kind) const {
    return this->*kPrefabs[unitKindIndex(kind)];
}

// Returns null when the kind has no template, and the rebuild overloads then skip the part.
GameObject* SaveLoad::place(const UnitKind& kind, int x, int y) {
    const TemplatePtr& prefab = prefabOf(kind);
    if (!prefab) return nullptr;
    GameObject& unit =
        world().instantiate(*prefab, {static_cast<float>(x), static_cast<float>(y), 0}, 0);
    // partAt recognises a unit's kind by its object name, so without this exact name the unit
    // could be missing from the next save.
    unit.setName(std::string(kind.name));
    return &unit;
}

// Polarity before number, rotation last: the units rely on that order.
void SaveLoad::rebuild(int x, int y, const BoardRecord::Unit& record) {
    GameObject* unit = place(*record.kind, x, y);
    if (!unit) return;
    // Only green needs a message; any other colour leaves the polarity the template gives.
    if (record.colour == "Green") unit->sendMessage("ReversePolarity");
    unit->sendMessage("SetCounter", record.number);
    unit->transform().setRotation(static_cast<float>(BoardRecord::facingAngle(record.facing)));
}

// Number before the switch, the switch before the points.
void SaveLoad::rebuild(int x, int y, const BoardRecord::Swapper& record) {
    // The lookup is dereferenced unchecked, so the kind table must keep an entry named "Swapper".
    GameObject* unit = place(*unitKindNamed("Swapper"), x, y);
    if (!unit) return;
    unit->sendMessage("SetCounter", record.number);
    if (record.switchedOff) unit->sendMessage("Switch");
    if (auto* swapper = unit->getComponent<Swapper>()) {
        restorePoint(record.one, swapper->PointOne, swapper->PointOneSprite, *swapper);
        restorePoint(record.two, swapper->PointTwo, swapper->PointTwoSprite, *swapper);
    }
}

}  // namespace cw
