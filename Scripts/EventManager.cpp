#include "Scripts/EventManager.h"

namespace cw {

HandlerList<> EventManager::onPlay;
HandlerList<> EventManager::onError;
HandlerList<> EventManager::onDeselect;
HandlerList<> EventManager::onUnitStop;
HandlerList<> EventManager::onCollect;
HandlerList<std::string> EventManager::onPlaySound;
HandlerList<int> EventManager::onSoundVolumeChange;
HandlerList<int> EventManager::onMusicVolumeChange;

}  // namespace cw
