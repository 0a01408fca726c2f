#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace cw {

class Collider;

// The pointer rules every editing controller shares, held by value in each controller: a press
// and a release on the same collider is a tap; a press on something draggable arms, and the
// carry starts once the pointer is more than 0.1 world units from the press point; a carried
// object rides 0.25 above the pointer; and where it may be set down is decided by two point
// queries; while something is carried, the cell it would land on is highlighted, green if it
// would take it, red if not. Positions are world units.
//
// The controller gives the three steps that are its own: `CheckTap1()` (press),
// `CheckTap2()` (release) and `bool beginCarry()` (the armed press became a drag; false when
// there is nothing to carry after all), and, to have the cell under the carried object
// highlighted, `Target target()`: what its set-down test asks.
class Gesture {
public:
    static constexpr float kDragThreshold = 0.1f;
    static constexpr float kLift = 0.25f;

    // Where a carried object was released.
    enum class Spot { OffBoard, Occupied, Free };
    // Where the set-down test looks for an occupant: at the board cell's centre (units) or at
    // the carried object itself (swap points).
    enum class OccupantAt { CellCentre, Carried };
    struct SetDown {
        Spot spot = Spot::OffBoard;
        Vec2 cell;  // the board cell's centre, unless off the board
    };
    // What the controller's set-down test asks of a cell, so that the cell under a carried
    // object can show whether it would take it.
    struct Target {
        int gridMask = 0;
        int occupantMask = 0;
        OccupantAt where = OccupantAt::CellCentre;
    };

    Vec2 Pos;         // the pointer at the last look, in world units
    Vec2 StartPos;    // the press point of an armed press
    Vec2 CurrentPos;  // where the carried object stood when the carry began
    Ref<Collider> Tap1, Tap2;
    bool CheckDistance = false;  // armed: waiting for the pointer to move
    bool carrying = false;       // `onDrag`, `onDrop`, `_OnDrag` of the controllers
    Ref<GameObject> CurrentUnit;
    Ref<GameObject> DropTarget;  // the highlight on the cell under the carried object

    // The per-frame step: press, release, follow, then the drag threshold. One finger cannot
    // press while it carries: a press seen then follows a release the closed gate swallowed,
    // and the carry goes on to the next release.
    template <class Controller>
    void step(World& world, bool gateOpen, Controller& controller) {
        const Pointer& pointer = world.get<Input>().pointer;
        if (pointer.pressed && gateOpen && !carrying) controller.CheckTap1();
        if (pointer.released && gateOpen) controller.CheckTap2();
        if (carrying) {
            follow(world);
            if constexpr (requires { controller.target(); }) showTarget(world, controller.target());
        } else {
            hideTarget();
        }
        if (CheckDistance && movedPastThreshold(world)) {
            const bool started = controller.beginCarry();
            CheckDistance = false;
            carrying = started;
        }
    }

    // Pos ← the pointer, Tap1 ← what lies there on the mask's layers.
    Collider* press(World& world, int mask);
    // Pos ← the pointer, Tap2 ← what lies there on the mask's layers.
    Collider* release(World& world, int mask);
    void arm() {
        StartPos = Pos;
        CheckDistance = true;
    }
    void disarm() { CheckDistance = false; }
    // Press and release hit the same collider, and nothing is being carried.
    bool isTap() const;
    void clearTaps();

    // Run on release while carrying `CurrentUnit`; leaves `Pos` and `Tap2` as the queries did.
    SetDown setDownTest(World& world, int gridMask, int occupantMask, OccupantAt where);

    // How far above the pointer a carried object rides: above a finger, so that it is seen;
    // under a mouse pointer, where it is set down.
    static float lift(World& world);
    // The pointer has left the window: a drag that ends there is no drop.
    static bool pointerOutside(World& world);

    // The carried look: collider off and drawn above the board, or back to normal.
    static void showCarried(GameObject& unit, bool carried);
    static Vec2 pointerInWorld(World& world);
    static Collider* query(World& world, Vec2 point, int mask);

private:
    static SetDown spotFor(World& world, Vec2 held, const Target& target, Ref<Collider>& lastHit);
    void follow(World& world);
    void showTarget(World& world, const Target& target);
    void hideTarget();
    bool movedPastThreshold(World& world);
};

}  // namespace cw
