#pragma once
#include "platform/anim/AnimationFiles.h"
#include "platform/core/Template.h"

namespace cw {

// Every event a clip calls must be an animation event (declared with `event`) of a component
// on the object whose Animator plays the clip. Throws ContentError naming the template, the
// object, the clip, the time and the event. A controller that cannot be read is left to the
// Animator, which logs it and stays idle.
void checkClipEvents(const Template& loaded, AnimationFiles& files);

}  // namespace cw
