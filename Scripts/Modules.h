#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"

namespace cw {

class GameObject;
class World;

// The unit palette on "Icon_menu": one icon and one label per kind, showing how many more
// units of that kind the level allows. It keeps no count: each "CheckModulesCoroutine"
// recounts the units on the board one frame later, after destroyed units are really gone.
class Modules : public Component {
public:
    // Allowances: units of the kind the level allows in all, placed ones included.
    int Pusher = 0, Rotator = 0, Mover = 0, Spinner = 0, RP = 0, Switcher = 0, Swapper = 0;
    Ref<GameObject> Pusher_text, Rotator_text, Mover_text, Spinner_text, RP_text, Switcher_text,
        Swapper_text;
    Ref<GameObject> Pusher_icon, Rotator_icon, Mover_icon, Spinner_icon, RP_icon, Switcher_icon,
        Swapper_icon;

    static void declare(TypeBuilder<Modules>& t);

    // The units the scene was built with count from the first frame.
    void start() override { CheckModules(); }

    void onEnable() override;
    void onDisable() override;

    void CheckModulesCoroutine();
    void CheckModules();
    // A run has started: nothing can be taken now, and the palette looks it.
    void RunStarted();

    // The palette of the scene, reached by name as every other part reaches it.
    static constexpr const char* kObjectName = "Icon_menu";
    // Asks the scene's palette to recount one frame from now.
    static void recountLater(World& world);
    // Hides the scene's palette (a halted or solved run places nothing more).
    static void hide(World& world);

    // The allowance field of the kind of that name, or null.
    int* allowance(std::string_view kind);

private:
    Routine recountNextFrame();
    bool running_ = false;
};

}  // namespace cw
