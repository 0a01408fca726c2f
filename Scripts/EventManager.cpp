/*
 * Holds the bus's handler lists as thread-local objects: a handler added on one thread is not
 * reached by a raise on another.
 */
#include "Scripts/EventManager.h"

namespace cw {

thread_local HandlerList<> EventManager::onPlay;
thread_local HandlerList<> EventManager::onError;
thread_local HandlerList<> EventManager::onDeselect;
thread_local HandlerList<> EventManager::onUnitStop;
thread_local HandlerList<> EventManager::onCollect;
thread_local HandlerList<std::string> EventManager::onPlaySound;
thread_local HandlerList<int> EventManager::onSoundVolumeChange;
thread_local HandlerList<int> EventManager::onMusicVolumeChange;

}  // namespace cw
