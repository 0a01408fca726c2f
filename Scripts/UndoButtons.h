#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;

// The two undo and redo buttons under the play bar, where a thumb reaches them. Each looks
// faded while it has nothing to do: no step to take back or forward, or a run under way.
class UndoButtons : public Component {
public:
    int buttonsLayer = mask({Layer::Button});
    Ref<GameObject> Undo_button, Redo_button;

    static void declare(TypeBuilder<UndoButtons>& t);

    void update() override;

private:
    void showLook();
};

}  // namespace cw
