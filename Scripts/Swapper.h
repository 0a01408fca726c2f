#pragma once
#include <string>

#include "Scripts/UnitBehaviour.h"

namespace cw {

// Exchanges at once whatever units stand on its two swap points; a unit arriving on an
// arrow point takes the arrow's rotation. A cell on either point is an error that halts the
// run. The points keep their board positions whatever happens to the Swapper
// (LineRendererSwapper).
class Swapper : public UnitBehaviour<Swapper> {
public:
    Ref<Collider> markerPoint1, markerPoint2;
    Ref<GameObject> PointOne, PointTwo, PointOneSprite, PointTwoSprite;
    std::string spriteDot = kDotSprite;
    std::string spriteArrow = kArrowSprite;

    // The two faces of a swap point's sign: a dot leaves a unit's facing alone, an arrow
    // sets it.
    static constexpr const char* kDotSprite = "sprites_55";
    static constexpr const char* kArrowSprite = "sprites_56";

    static void declare(TypeBuilder<Swapper>& t);

    void Activate();
    void Stop();

private:
    bool pointsPlaced() const;
    void moveTo(const Ref<Collider>& found, const Ref<GameObject>& point,
                const Ref<GameObject>& sign) const;
};

}  // namespace cw
