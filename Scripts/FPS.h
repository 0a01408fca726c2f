#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class TextLabel;

// The frame rate, as the text of the label on its object: 1 over the last frame's duration,
// unsmoothed. Off unless the player asks for it (`--fps` or the F key).
class FPS : public Component {
public:
    Ref<TextLabel> text;

    static void declare(TypeBuilder<FPS>&) {}

    void start() override;
    void update() override;
};

}  // namespace cw
