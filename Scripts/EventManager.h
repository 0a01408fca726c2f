#pragma once
#include <string>

#include "platform/core/HandlerList.h"

namespace cw {

// The game's event bus: eight slots, static for the whole process and never cleared on a scene
// change. Every subscriber adds its handlers in onEnable and removes exactly those in
// onDisable, so no handler outlives its receiver and a switched-off component hears nothing.
class EventManager {
public:
    EventManager() = delete;

    static HandlerList<> onPlay;      // a run was started from the play controls
    static HandlerList<> onError;     // a collision or a bad numbering: the run must stop
    static HandlerList<> onDeselect;  // every unit hides its selection marker
    static HandlerList<> onUnitStop;  // the acting unit has finished its action
    static HandlerList<> onCollect;   // the collector took a cell off the board
    static HandlerList<std::string> onPlaySound;  // the name of a sound effect
    static HandlerList<int> onSoundVolumeChange;  // the chosen effects volume step
    static HandlerList<int> onMusicVolumeChange;  // the chosen music volume step
};

}  // namespace cw
