/*
 * Looks up a controller's parameter by name and reads a track's value at a time from the keys
 * around it.
 */
#include "platform/anim/AnimationData.h"

#include <algorithm>

namespace cw {

int Controller::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

Track::Value Track::sample(float time) const {
    // The first key later than the time, so the last of several keys at one time wins: times 0, 1,
    // 1 sampled at 1 give i = 2.
    const auto after = std::upper_bound(times.begin(), times.end(), time);
    if (after == times.begin()) return values.front();
    const std::size_t i = static_cast<std::size_t>(after - times.begin()) - 1;
    if (after == times.end() || property == AnimatedProperty::Active) return values[i];
    const float span = times[i + 1] - times[i];
    const float f = span > 0 ? (time - times[i]) / span : 1.f;
    Value out;
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = values[i][k] + (values[i + 1][k] - values[i][k]) * f;
    return out;
}

}  // namespace cw
