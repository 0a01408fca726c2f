#pragma once
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "Scripts/EventManager.h"
#include "Scripts/Gesture.h"
#include "Scripts/LineRendererSwapper.h"
#include "Scripts/Swapper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

// The looks a swap-point button and a Swapper's sign share, told apart by sprite name.
namespace SwapPointLook {

inline constexpr const char* kDot = Swapper::kDotSprite;
inline constexpr const char* kArrow = Swapper::kArrowSprite;

SpriteRenderer* spriteOf(GameObject* o);
bool shows(GameObject* o, const char* sprite);
void setSprite(GameObject* o, const std::string& sprite);
void setLineKeeper(GameObject& point, bool on);
// A turn composed onto the object's rotation, then given the quarter-turn snap.
void turn(GameObject* o, float degrees);

}  // namespace SwapPointLook

// The two swap-point buttons of a unit menu (UnitMenu, UnitMenu_tut): a tap turns a button
// through its five looks, a drag carries a marker of it onto the board, where it places the
// selected Swapper's point. `Menu` has the fields of a unit menu: `PointOne`, `PointTwo` (the
// buttons), `PointOneDummy`, `PointTwoDummy` (the markers' templates), `CurrentSelected`,
// `gesture`, `GridCellLayer`, `multiLayer`, `spriteDot` and `spriteArrow`.
template <class Menu>
class SwapPointButtons {
public:
    // What placing a carried swap-point marker did.
    enum class PointPlaced { Nothing, Moved, SignOnly };

    // One swap point: the menu's button, its marker's template, and the Swapper's point and
    // sign it sets.
    struct Side {
        const char* name;
        Ref<GameObject> Menu::*button;
        TemplatePtr Menu::*dummy;
        Ref<GameObject> Swapper::*point;
        Ref<GameObject> Swapper::*sign;
        Ref<GameObject> Swapper::*otherPoint;
    };
    static constexpr std::array<Side, 2> kSides{{
        {"PointOne", &Menu::PointOne, &Menu::PointOneDummy, &Swapper::PointOne,
         &Swapper::PointOneSprite, &Swapper::PointTwo},
        {"PointTwo", &Menu::PointTwo, &Menu::PointTwoDummy, &Swapper::PointTwo,
         &Swapper::PointTwoSprite, &Swapper::PointOne},
    }};

    static const Side* named(std::string_view name) {
        for (const Side& side : kSides)
            if (name == side.name) return &side;
        return nullptr;
    }

    static Swapper* swapper(const Menu& menu) {
        return menu.CurrentSelected ? menu.CurrentSelected->template getComponent<Swapper>()
                                    : nullptr;
    }

    // The armed press on a button became a drag: a marker of it under the finger.
    static bool beginCarry(Menu& menu) {
        Collider* pressed = menu.gesture.Tap1.get();
        const Side* side = pressed ? named(pressed->gameObject().name()) : nullptr;
        if (!side || !(menu.*side->dummy)) return false;
        GameObject* button = (menu.*side->button).get();
        const float angle = button ? button->transform().rotation() : 0;
        GameObject& marker = menu.world().instantiate(
            *(menu.*side->dummy), {menu.gesture.Pos.x, menu.gesture.Pos.y, 0}, angle);
        marker.setName(side->name);
        if (SpriteRenderer* face = SwapPointLook::spriteOf(button))
            SwapPointLook::setSprite(&marker, face->sprite);
        menu.gesture.CurrentUnit = &marker;
        EventManager::onPlaySound.raise("Drag");
        return true;
    }

    // The button takes the look of the Swapper's sign: its turn cut to whole degrees, its face.
    static void copyLook(Menu& menu) {
        Swapper* s = swapper(menu);
        for (const Side& side : kSides) {
            GameObject* button = (menu.*side.button).get();
            GameObject* sign = s ? (s->*side.sign).get() : nullptr;
            if (!button || !sign) continue;
            button->transform().setRotation(std::trunc(sign->transform().rotation()));
            if (SwapPointLook::shows(sign, SwapPointLook::kDot))
                SwapPointLook::setSprite(button, menu.spriteDot);
            if (SwapPointLook::shows(sign, SwapPointLook::kArrow))
                SwapPointLook::setSprite(button, menu.spriteArrow);
        }
    }

    // The button steps through dot, arrow at 0, 270, 180, 90, and back to the dot; a placed
    // sign follows it.
    static void rotate(Menu& menu, const Side& side) {
        GameObject* button = (menu.*side.button).get();
        if (!button) return;
        Transform& t = button->transform();
        if (SwapPointLook::shows(button, SwapPointLook::kDot)) {
            SwapPointLook::setSprite(button, menu.spriteArrow);
            t.setRotation(0);
        } else if (SwapPointLook::shows(button, SwapPointLook::kArrow) &&
                   roundHalfEven(t.rotation()) == 90.f) {
            SwapPointLook::setSprite(button, menu.spriteDot);
            t.setRotation(0);
        } else {
            SwapPointLook::turn(button, -90);
        }
        Swapper* s = swapper(menu);
        GameObject* sign = s ? (s->*side.sign).get() : nullptr;
        if (!sign || !sign->activeInHierarchy()) return;
        sign->transform().setRotation(t.rotation());
        if (SpriteRenderer* face = SwapPointLook::spriteOf(button))
            SwapPointLook::setSprite(sign, face->sprite);
    }

    // The release of a carried marker: the point placed if it may be, the marker gone. The two
    // points never share a cell; a point may share one with a unit.
    static PointPlaced dropMarker(Menu& menu) {
        GameObject* marker = menu.gesture.CurrentUnit.get();
        if (!marker) return PointPlaced::Nothing;
        const Side* side = named(marker->name());
        const PointPlaced placed = side ? place(menu, *side, *marker) : PointPlaced::Nothing;
        marker->destroy();
        menu.gesture.CurrentUnit = nullptr;
        return placed;
    }

private:
    static constexpr float kSameCell = 1e-10f;  // squared distance under which points share

    static PointPlaced place(Menu& menu, const Side& side, GameObject& marker) {
        const Gesture::SetDown down = menu.gesture.setDownTest(
            menu.world(), menu.GridCellLayer, menu.multiLayer, Gesture::OccupantAt::Carried);
        Swapper* s = swapper(menu);
        GameObject* point = s ? (s->*side.point).get() : nullptr;
        if (down.spot != Gesture::Spot::Free || !point) return PointPlaced::Nothing;
        GameObject* sign = (s->*side.sign).get();
        GameObject* other = (s->*side.otherPoint).get();
        SwapPointLook::setLineKeeper(*point, false);
        const bool otherHere =
            other && other->activeSelf() &&
            (other->transform().position().xy() - down.cell).lengthSquared() < kSameCell;
        if (!otherHere) {
            point->transform().setPosition({down.cell.x, down.cell.y, 0});
            LineRendererSwapper::keepUpright(*point);
            if (sign) sign->transform().setRotation(marker.transform().rotation());
            point->setActive(true);
        }
        if (SpriteRenderer* face = SwapPointLook::spriteOf(&marker))
            SwapPointLook::setSprite(sign, face->sprite);
        SwapPointLook::setLineKeeper(*point, true);
        EventManager::onPlaySound.raise("Drop");
        return otherHere ? PointPlaced::SignOnly : PointPlaced::Moved;
    }
};

}  // namespace cw
