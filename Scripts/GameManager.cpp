#include "Scripts/GameManager.h"

namespace cw {

thread_local bool GameManager::_onFade = false;
thread_local bool GameManager::isGameOnPause = false;

void GameManager::declare(TypeBuilder<GameManager>&) {}

}  // namespace cw
