#pragma once
#include "Scripts/UnitBehaviour.h"

namespace cw {

// Takes hold of what lies at one of its two marker points and carries it along the path of
// its clip: a push from MarkerPush when red, a pull from MarkerPull when green. The clip moves
// the grabber; the code picks the point, attaches the held object and puts it down.
class Pusher : public UnitBehaviour<Pusher> {
public:
    Ref<Collider> markerPoint;
    Ref<GameObject> MarkerPush, MarkerPull, Grabber, Holder, Red, Green;

    static constexpr Ending kEnding{{"Push", "Pull"}, true};

    static void declare(TypeBuilder<Pusher>& t);

    void update() override { startIfAsked(); }

    void Activate();
    void Grab();
    void Error();
};

}  // namespace cw
