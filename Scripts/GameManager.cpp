#include "Scripts/GameManager.h"

namespace cw {

bool GameManager::_onFade = false;
bool GameManager::isGameOnPause = false;

void GameManager::declare(TypeBuilder<GameManager>&) {}

}  // namespace cw
