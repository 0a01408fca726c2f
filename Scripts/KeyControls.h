#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

class GameObject;
class World;

// The keyboard: every key does what a tap on a button does, through the same code. Space plays
// or stops, S or Right steps, 1 / 2 / 3 pick the speeds; on the selected unit Q / E turn it,
// + / - change its number, P reverses its polarity and Delete removes it; Ctrl+Z undoes,
// Ctrl+Y and Ctrl+Shift+Z redo; Escape closes the help or the unit menu before it opens the
// in-game menu; H or ? shows the keys. Lives on
// the main camera object, beside the controls it drives.
class KeyControls : public Component {
public:
    TemplatePtr HelpOverlay;
    Ref<GameObject> HelpOverlayGO;  // the help shown now, or none

    static void declare(TypeBuilder<KeyControls>& t);

    void awake() override;
    void update() override;

    void ToggleHelp();
    // Escape on a level: closes the help or the unit menu, whichever is open; false when
    // neither is, so that Escape may open the in-game menu. The game manager asks first, as
    // it owns Escape; with no game manager (a scene opened alone) the keys ask themselves.
    static bool closeOnEscape(World& world);

private:
    bool unitMenuKey();
    bool playKey();
    bool editKey();
};

}  // namespace cw
