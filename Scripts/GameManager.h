#pragma once
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace cw {

// The game-wide shell on the object tagged "GameManager". Its two static flags are the input
// gates every press handler reads: `_onFade` while a fade covers a scene change, and
// `isGameOnPause` while the in-game menu is open.
class GameManager : public Component {
public:
    static bool _onFade;
    static bool isGameOnPause;

    static void declare(TypeBuilder<GameManager>& t);
};

}  // namespace cw
