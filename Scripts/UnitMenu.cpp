#include "Scripts/UnitMenu.h"

#include <array>
#include <cmath>

#include "Scripts/CounterInt.h"
#include "Scripts/Drag.h"
#include "Scripts/EventManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/LineRendererSwapper.h"
#include "Scripts/Swapper.h"
#include "Scripts/UndoHistory.h"
#include "Scripts/UnitContract.h"
#include "Scripts/UnitKind.h"
#include "Scripts/UnitParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

constexpr const char* kDotSprite = "sprites_55";
constexpr const char* kArrowSprite = "sprites_56";
constexpr float kSameCell = 1e-10f;  // squared distance under which two points share a cell

struct Button {
    const char* name;
    void (UnitMenu::*action)();
    const char* sound;  // raised after the action; the delete button raises its own first
};

// Every button but the swap points acts on the press.
constexpr std::array<Button, 6> kButtons{{
    {"CounterUp", &UnitMenu::CounterUp, "ArrowClick"},
    {"CounterDown", &UnitMenu::CounterDown, "ArrowClick"},
    {"RotateLeft", &UnitMenu::RotateLeft, "RotateButton"},
    {"RotateRight", &UnitMenu::RotateRight, "RotateButton"},
    {"RP", &UnitMenu::ReversePolarity, "RPButton"},
    {"Delete", &UnitMenu::Delete, nullptr},
}};

SpriteRenderer* spriteOf(GameObject* o) {
    return o ? o->getComponent<SpriteRenderer>() : nullptr;
}

bool shows(GameObject* o, const char* sprite) {
    SpriteRenderer* s = spriteOf(o);
    return s && s->sprite == sprite;
}

void setSprite(GameObject* o, const std::string& sprite) {
    if (SpriteRenderer* s = spriteOf(o)) s->sprite = sprite;
}

void setLineKeeper(GameObject& point, bool on) {
    if (auto* keeper = point.getComponent<LineRendererSwapper>()) keeper->setEnabled(on);
}

void turn(GameObject* o, float degrees) {
    if (!o) return;
    o->transform().setRotation(o->transform().rotation() + degrees);
    UnitMenu::snapQuarterTurn(o->transform());
}

}  // namespace

// One swap point: the menu's button, the template of its carried marker, and the Swapper's
// point and sign it sets.
struct UnitMenu::PointSide {
    const char* name;
    Ref<GameObject> UnitMenu::*button;
    TemplatePtr UnitMenu::*dummy;
    Ref<GameObject> Swapper::*point;
    Ref<GameObject> Swapper::*sign;
    Ref<GameObject> Swapper::*otherPoint;
};

namespace {

const std::array<UnitMenu::PointSide, 2> kSides{{
    {"PointOne", &UnitMenu::PointOne, &UnitMenu::PointOneDummy, &Swapper::PointOne,
     &Swapper::PointOneSprite, &Swapper::PointTwo},
    {"PointTwo", &UnitMenu::PointTwo, &UnitMenu::PointTwoDummy, &Swapper::PointTwo,
     &Swapper::PointTwoSprite, &Swapper::PointOne},
}};

const UnitMenu::PointSide* sideNamed(const std::string& name) {
    for (const auto& side : kSides)
        if (name == side.name) return &side;
    return nullptr;
}

}  // namespace

void UnitMenu::declare(TypeBuilder<UnitMenu>& t) {
    t.field("unitMenuButtonsLayer", &UnitMenu::unitMenuButtonsLayer)
        .field("CounterText", &UnitMenu::CounterText)
        .field("isRed", &UnitMenu::isRed)
        .field("RP_Red", &UnitMenu::RP_Red)
        .field("RP_Green", &UnitMenu::RP_Green)
        .field("PointOne", &UnitMenu::PointOne)
        .field("PointTwo", &UnitMenu::PointTwo)
        .field("spriteDot", &UnitMenu::spriteDot)
        .field("spriteArrow", &UnitMenu::spriteArrow)
        .message("Init", &UnitMenu::Init);
}

void UnitMenu::awake() {
    PointOneDummy = UnitContract::loadTemplate(world(), "Prefabs/PointOne");
    PointTwoDummy = UnitContract::loadTemplate(world(), "Prefabs/PointTwo");
    PlayMenu = UnitContract::loadTemplate(world(), "Prefabs/PlayMenu");
}

void UnitMenu::update() {
    gesture.step(world(), !GameManager::isGameOnPause, *this);
}

void UnitMenu::CheckTap1() {
    Collider* hit = gesture.press(world(), unitMenuButtonsLayer);
    if (!hit || hit->gameObject().tag() != "UnitMenu") return;
    const std::string& name = hit->gameObject().name();
    if (sideNamed(name)) {
        gesture.arm();
        return;
    }
    press(name);
}

bool UnitMenu::press(const std::string& button) {
    for (const Button& b : kButtons)
        if (button == b.name) {
            UndoHistory::edit(world(), [&] { (this->*b.action)(); });
            if (b.sound) EventManager::onPlaySound.raise(b.sound);
            return true;
        }
    return false;
}

bool UnitMenu::beginCarry() {
    Collider* pressed = gesture.Tap1.get();
    const PointSide* side = pressed ? sideNamed(pressed->gameObject().name()) : nullptr;
    if (!side || !(this->*side->dummy)) return false;
    const Template& dummy = *(this->*side->dummy);
    GameObject* button = (this->*side->button).get();
    const float turn = button ? button->transform().rotation() : 0;
    UndoHistory::of(world()).record();
    GameObject& marker = world().instantiate(dummy, {gesture.Pos.x, gesture.Pos.y, 0}, turn);
    marker.setName(side->name);
    if (SpriteRenderer* face = spriteOf(button)) setSprite(&marker, face->sprite);
    gesture.CurrentUnit = &marker;
    EventManager::onPlaySound.raise("Drag");
    return true;
}

void UnitMenu::CheckTap2() {
    Collider* hit = gesture.release(world(), unitMenuButtonsLayer);
    if (gesture.isTap()) {
        if (const PointSide* side = sideNamed(hit->gameObject().name())) {
            UndoHistory::edit(world(), [&] { rotatePoint(*side); });
            EventManager::onPlaySound.raise("RotateButton");
        }
    }
    gesture.disarm();
    gesture.carrying = false;
    if (GameObject* marker = gesture.CurrentUnit.get()) {
        if (const PointSide* side = sideNamed(marker->name())) placePoint(*side, *marker);
        marker->destroy();
        gesture.CurrentUnit = nullptr;
        UndoHistory::of(world()).commit();
    }
}

void UnitMenu::Init() {
    GameObject* unit = CurrentSelected.get();
    if (!unit) return;
    const UnitKind* kind = unitKindNamed(unit->name());
    if (kind && kind->colour == UnitKind::Colour::Polarity) isRed = unitIsRed(*unit);
    CurrentCounter = unitCounter(*unit);
    if (kind && kind->name == "Swapper")
        for (const PointSide& side : kSides) copyPointLook(side);
    if (TextLabel* text = CounterText.get()) text->text = std::to_string(CurrentCounter);
    showPolarity();
}

// The button takes the look of the Swapper's sign: its turn cut to whole degrees, its face.
void UnitMenu::copyPointLook(const PointSide& side) {
    auto* swapper = CurrentSelected ? CurrentSelected->getComponent<Swapper>() : nullptr;
    GameObject* button = (this->*side.button).get();
    GameObject* sign = swapper ? (swapper->*side.sign).get() : nullptr;
    if (!button || !sign) return;
    button->transform().setRotation(std::trunc(sign->transform().rotation()));
    if (shows(sign, kDotSprite)) setSprite(button, spriteDot);
    if (shows(sign, kArrowSprite)) setSprite(button, spriteArrow);
}

void UnitMenu::showPolarity() {
    UnitContract::show(RP_Red, isRed);
    UnitContract::show(RP_Green, !isRed);
}

void UnitMenu::setCounter(long long value) {
    if (GameObject* unit = CurrentSelected.get())
        unit->sendMessage("SetCounter", static_cast<int>(value));
    Init();
}

// Numbers cycle through 1 .. the number of units on the board.
void UnitMenu::CounterUp() {
    const auto units = static_cast<long long>(world().findAll<CounterInt>().size());
    const long long next = static_cast<long long>(CurrentCounter) + 1;
    setCounter(next > units ? 1 : next);
}

void UnitMenu::CounterDown() {
    const auto units = static_cast<long long>(world().findAll<CounterInt>().size());
    const long long next = static_cast<long long>(CurrentCounter) - 1;
    setCounter(next > units || next == 0 ? units : next);
}

void UnitMenu::RotateLeft() {
    turn(CurrentSelected.get(), 90);
}

void UnitMenu::RotateRight() {
    turn(CurrentSelected.get(), -90);
}

void UnitMenu::ReversePolarity() {
    if (GameObject* unit = CurrentSelected.get()) unit->sendMessage("ReversePolarity");
    Init();
}

void UnitMenu::snapQuarterTurn(Transform& transform) {
    const float rounded = roundHalfEven(transform.rotation());
    for (float quarter : {0.f, 90.f, 180.f, 270.f})
        if (rounded == quarter) transform.setRotation(quarter);
}

void UnitMenu::RotatePointOne() {
    rotatePoint(kSides[0]);
}

void UnitMenu::RotatePointTwo() {
    rotatePoint(kSides[1]);
}

// The button steps through dot, arrow at 0, 270, 180, 90, and back to the dot.
void UnitMenu::rotatePoint(const PointSide& side) {
    GameObject* button = (this->*side.button).get();
    if (!button) return;
    Transform& t = button->transform();
    if (shows(button, kDotSprite)) {
        setSprite(button, spriteArrow);
        t.setRotation(0);
    } else if (shows(button, kArrowSprite) && roundHalfEven(t.rotation()) == 90.f) {
        setSprite(button, spriteDot);
        t.setRotation(0);
    } else {
        turn(button, -90);
    }
    auto* swapper = CurrentSelected ? CurrentSelected->getComponent<Swapper>() : nullptr;
    GameObject* sign = swapper ? (swapper->*side.sign).get() : nullptr;
    if (!sign || !sign->activeInHierarchy()) return;
    sign->transform().setRotation(t.rotation());
    if (SpriteRenderer* face = spriteOf(button)) setSprite(sign, face->sprite);
}

// The two points never share a cell; a point may share one with a unit.
void UnitMenu::placePoint(const PointSide& side, GameObject& marker) {
    const Gesture::SetDown down =
        gesture.setDownTest(world(), GridCellLayer, multiLayer, Gesture::OccupantAt::Carried);
    auto* swapper = CurrentSelected ? CurrentSelected->getComponent<Swapper>() : nullptr;
    GameObject* point = swapper ? (swapper->*side.point).get() : nullptr;
    if (down.spot != Gesture::Spot::Free || !point) return;
    GameObject* sign = (swapper->*side.sign).get();
    GameObject* other = (swapper->*side.otherPoint).get();
    setLineKeeper(*point, false);
    const bool otherHere =
        other && other->activeSelf() &&
        (other->transform().position().xy() - down.cell).lengthSquared() < kSameCell;
    if (!otherHere) {
        point->transform().setPosition({down.cell.x, down.cell.y, 0});
        keepPointUpright(*point);
        if (sign) sign->transform().setRotation(marker.transform().rotation());
        point->setActive(true);
    }
    if (SpriteRenderer* face = spriteOf(&marker)) setSprite(sign, face->sprite);
    setLineKeeper(*point, true);
    EventManager::onPlaySound.raise("Drop");
}

// The menu removes itself whole (its root carries this component), with the unit.
void UnitMenu::Delete() {
    EventManager::onPlaySound.raise("Delete");
    if (GameObject* unit = CurrentSelected.get()) unit->destroy();
    gameObject().destroy();
    GameObject* bar = Drag::createPlayBar(world(), PlayMenu);
    GameObject* camera = world().findWithTag("MainCamera");
    if (auto* drag = camera ? camera->getComponent<Drag>() : nullptr) drag->PlayMenuGO = bar;
    if (GameObject* palette = world().findByName("Icon_menu"))
        palette->sendMessage("CheckModulesCoroutine");
}

}  // namespace cw
