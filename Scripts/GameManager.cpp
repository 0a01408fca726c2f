#include "Scripts/GameManager.h"

namespace cw {

void GameManager::declare(TypeBuilder<GameManager>&) {}

}  // namespace cw
