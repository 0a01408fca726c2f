#pragma once
#include <string>

#include "platform/core/HandlerList.h"

namespace cw {

// The game's event bus: eight slots, static for the thread and never cleared on a scene change.
// The game runs on one thread; a tool that runs several worlds side by side (the level search)
// gives each its own thread, and so its own bus. Every subscriber adds its handlers in onEnable and
// removes exactly those in onDisable, so no handler outlives its receiver and a switched-off
// component hears nothing.
class EventManager {
public:
    EventManager() = delete;

    static inline thread_local HandlerList<> onPlay;  // a run was started from the play controls
    static inline thread_local HandlerList<>
        onError;  // a collision or a bad numbering: the run must stop
    static inline thread_local HandlerList<> onDeselect;  // every unit hides its selection marker
    static inline thread_local HandlerList<> onUnitStop;  // the acting unit has finished its action
    static inline thread_local HandlerList<> onCollect;   // the collector took a cell off the board
    static inline thread_local HandlerList<std::string> onPlaySound;  // the name of a sound effect
    static inline thread_local HandlerList<int>
        onSoundVolumeChange;  // the chosen effects volume step
    static inline thread_local HandlerList<int>
        onMusicVolumeChange;  // the chosen music volume step
};

}  // namespace cw
