#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// The game-wide shell on the object tagged "GameManager". Its two static flags are the input
// gates every press handler reads: `_onFade` while a fade covers a scene change, and
// `isGameOnPause` while the in-game menu is open.
class GameManager : public Component {
public:
    // Per thread, like the event bus: each world's gates are its own thread's.
    static thread_local bool _onFade;
    static thread_local bool isGameOnPause;

    static void declare(TypeBuilder<GameManager>& t);
};

}  // namespace cw
