/*
 * Turns controller and clip JSON into shared, constant Controller and Clip objects. The two public
 * methods look in a cache by resource path, and on a miss parse the file and walk it with a Reader
 * made for it. The functions between take a JSON value together with its pointer, so that a
 * failure names the place and leaves the whole read as a ContentError. Parameters and states are
 * read first, because the default state and the transitions are stored as indices into them.
 * States fetch their clips through the same AnimationFiles, so controllers share them.
 */
#include "platform/anim/AnimationFiles.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/core/ContentError.h"
#include "platform/core/FieldCodec.h"

namespace cw {

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

// Reads one file, always knowing where it is in it, so that every error names the place.
class Reader : public FieldParser {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // The value reader of the core's codecs, pointed at a place.
    FieldParser& at(const Pointer& place) {
        // Kept until the next call, because the codecs report through fail(), which is given a
        // reason but no place.
        place_ = place.to_string();
        return *this;
    }
    [[noreturn]] void failAt(const Pointer& place, const std::string& why) {
        at(place);
        raise(why);
    }

    [[noreturn]] void fail(const std::string& why) override { raise(why); }
    // This lookup and the two below throw at the last place set, so a codec that asks for a
    // reference ends the read.
    int objectIndex(const std::string&) override {
        raise("an animation file refers to no objects");
    }
    int componentOwner(const std::string&, bool (*)(const Component&), std::type_index) override {
        raise("an animation file refers to no components");
    }
    TemplatePtr loadTemplate(const std::string&) override {
        raise("an animation file refers to no templates");
    }

    // Refuses keys outside the list, so a misspelt key is an error and not a setting silently
    // ignored. Which keys must be present is left to required().
    const json& object(const json& v, const Pointer& place,
                       std::initializer_list<const char*> keys) {
        if (!v.is_object()) failAt(place, "expected an object");
        for (const auto& item : v.items())
            if (std::none_of(keys.begin(), keys.end(),
                             [&](const char* k) { return item.key() == k; }))
                failAt(place / item.key(), "unknown key \"" + item.key() + "\"");
        return v;
    }
    const json& required(const json& v, const Pointer& place, const char* key) {
        // The test has to come first: operator[] on a const json cannot insert a missing key, and
        // using it for one is undefined behaviour.
        if (!v.contains(key)) failAt(place, std::string("missing \"") + key + "\"");
        return v[key];
    }
    float number(const json& v, const Pointer& place, float least) {
        if (!v.is_number() || !std::isfinite(v.get<double>())) failAt(place, "expected a number");
        const float n = v.get<float>();
        // The bound is inclusive: with a least of 0, a time of 0 passes and -0.5 is refused.
        if (n < least) failAt(place, "expected a number of at least " + std::to_string(least));
        return n;
    }
    // The reference points into the parsed document, so it is good for as long as that document
    // lives.
    const std::string& string(const json& v, const Pointer& place) {
        if (!v.is_string()) failAt(place, "expected a string");
        return v.get_ref<const std::string&>();
    }
    const json& array(const json& v, const Pointer& place) {
        if (!v.is_array()) failAt(place, "expected an array");
        return v;
    }

private:
    // Not virtual, so that the compiler sees it never returns.
    [[noreturn]] void raise(const std::string& why) const {
        // Gives "file: /tracks/0/keys: why", or just "file: why" at the root, whose pointer prints
        // as an empty string.
        throw ContentError(file_ + ": " + (place_.empty() ? "" : place_ + ": ") + why);
    }

    std::string file_;
    std::string place_;
};

AnimatedProperty propertyNamed(Reader& r, const json& v, const Pointer& place) {
    static const std::pair<const char*, AnimatedProperty> kNames[] = {
        {"localPosition", AnimatedProperty::LocalPosition},
        {"rotation", AnimatedProperty::Rotation},
        {"scale", AnimatedProperty::Scale},
        {"active", AnimatedProperty::Active},
        {"color", AnimatedProperty::Color},
        {"alpha", AnimatedProperty::Alpha}};
    const std::string& name = r.string(v, place);
    // The match is exact, case included: "Alpha" is refused.
    for (const auto& [n, p] : kNames)
        if (name == n) return p;
    r.failAt(place, "unknown property \"" + name +
                        "\" (localPosition, rotation, scale, active, color or alpha)");
}

// One key's value; `count` is the number of numbers a vector had, for the track to agree on.
Track::Value readValue(Reader& r, AnimatedProperty property, const json& v, const Pointer& place,
                       std::size_t& count) {
    // Slots a property does not use are filled with 0. Positions and scales set the count; the
    // other cases leave it as the caller passed it.
    switch (property) {
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::Scale: {
            const auto n = parseNumbers(v, r.at(place), 2, 3);
            count = n.size();
            // A missing z becomes a filler 0. The count of 2 later turns into keepsZ, which tells
            // the animator to ignore that filler.
            return {n[0], n[1], n.size() > 2 ? n[2] : 0.f, 0};
        }
        case AnimatedProperty::Rotation:
            // The lowest float as bound lets negative angles and angles beyond a full turn
            // through.
            return {r.number(v, place, -std::numeric_limits<float>::max()), 0, 0, 0};
        case AnimatedProperty::Alpha: {
            // The lower end of the range is checked by number(), the upper end on the next line.
            const float a = r.number(v, place, 0);
            if (a > 1) r.failAt(place, "expected an alpha from 0 to 1");
            return {a, 0, 0, 0};
        }
        case AnimatedProperty::Active:
            if (!v.is_boolean()) r.failAt(place, "expected true or false");
            return {v.get<bool>() ? 1.f : 0.f, 0, 0, 0};
        case AnimatedProperty::Color: {
            const Color c = parseColor(v, r.at(place));
            return {c.r, c.g, c.b, c.a};
        }
    }
    // Each enumerator returns or throws above; this call, which does not return, closes the path
    // past the switch.
    r.failAt(place, "unknown property");
}

// Builds times and values in step, one entry of each per key, since Track::sample() uses one index
// for both. Without a path the track is for the animated object itself.
Track readTrack(Reader& r, const json& v, const Pointer& place) {
    r.object(v, place, {"path", "property", "keys"});
    Track t;
    if (v.contains("path")) t.path = r.string(v["path"], place / "path");
    t.property = propertyNamed(r, r.required(v, place, "property"), place / "property");
    const json& keys = r.array(r.required(v, place, "keys"), place / "keys");
    // Track::sample() takes values.front() before the first key, so a track without keys must not
    // get through.
    if (keys.empty()) r.failAt(place / "keys", "a track needs at least one key");
    std::size_t firstCount = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Pointer at = place / "keys" / i;
        if (!keys[i].is_array() || keys[i].size() != 2) r.failAt(at, "expected [time, value]");
        const float time = r.number(keys[i][0], at / 0, 0);
        // The binary search in Track::sample() needs ascending times. Equal times are allowed and
        // make a jump: with keys [0, 0], [1, 10], [1, 20] the value climbs towards 10 and is 20 at
        // time 1.
        if (!t.times.empty() && time < t.times.back())
            r.failAt(at / 0, "keys must be in time order");
        std::size_t count = 0;
        t.values.push_back(readValue(r, t.property, keys[i][1], at / 1, count));
        if (i == 0) firstCount = count;
        // One keepsZ flag serves the whole track, so the keys cannot differ: [1, 2] followed by
        // [1, 2, 3] has counts 2 and 3 and is refused.
        if (count != firstCount) r.failAt(at / 1, "every key of a track needs as many numbers");
        t.times.push_back(time);
    }
    // For properties without a vector firstCount is still 0, which leaves keepsZ false.
    t.keepsZ = firstCount == 2;
    return t;
}

// Only the length is required; a clip without tracks or events is valid, and so is a length of 0.
Clip readClip(Reader& r, const json& v, const std::string& path) {
    const Pointer root;
    r.object(v, root, {"length", "tracks", "events"});
    Clip clip;
    clip.path = path;
    clip.length = r.number(r.required(v, root, "length"), root / "length", 0);
    if (v.contains("tracks")) {
        const json& tracks = r.array(v["tracks"], root / "tracks");
        for (std::size_t i = 0; i < tracks.size(); ++i)
            clip.tracks.push_back(readTrack(r, tracks[i], root / "tracks" / i));
    }
    if (v.contains("events")) {
        const json& events = r.array(v["events"], root / "events");
        for (std::size_t i = 0; i < events.size(); ++i) {
            const Pointer at = root / "events" / i;
            r.object(events[i], at, {"time", "name"});
            const float time = r.number(r.required(events[i], at, "time"), at / "time", 0);
            // Animator::play() stops the clock at the clip's length, so a later event could not be
            // reached. One exactly at the end is allowed and is reached.
            if (time > clip.length) r.failAt(at / "time", "an event after the clip's end");
            const std::string& name = r.string(r.required(events[i], at, "name"), at / "name");
            if (name.empty()) r.failAt(at / "name", "an event needs a name");
            clip.events.push_back({time, name});
        }
        // Animator::fireEvents() stops at the first event beyond its step, so it relies on this
        // order. The sort is stable to keep events of equal time in file order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

// Gives the position in c.states, so the states must all have been read before the first call.
int stateIndex(Reader& r, const Controller& c, const json& v, const Pointer& place) {
    const std::string& name = r.string(v, place);
    for (std::size_t i = 0; i < c.states.size(); ++i)
        if (c.states[i].name == name) return static_cast<int>(i);
    r.failAt(place, "unknown state \"" + name + "\"");
}

void readParameters(Reader& r, Controller& c, const json& v, const Pointer& place) {
    if (!v.is_object()) r.failAt(place, "expected an object of parameter kinds");
    // A json object holds its keys sorted, so parameters are numbered by name and not by their
    // place in the file. Conditions store these numbers.
    for (const auto& item : v.items()) {
        const std::string& kind = r.string(item.value(), place / item.key());
        if (kind != "bool" && kind != "trigger")
            r.failAt(place / item.key(), "a parameter is \"bool\" or \"trigger\"");
        c.parameters.push_back({item.key(), kind == "bool" ? Controller::ParameterKind::Bool
                                                           : Controller::ParameterKind::Trigger});
    }
}

void readStates(Reader& r, AnimationFiles& files, Controller& c, const json& v,
                const Pointer& place) {
    // At least one state is needed because the default state must name one.
    if (!v.is_object() || v.empty()) r.failAt(place, "expected an object of at least one state");
    for (const auto& item : v.items()) {
        const Pointer at = place / item.key();
        r.object(item.value(), at, {"clip", "end"});
        // What a state has without further keys: no clip, and a return to the default state at its
        // end.
        Controller::State state{item.key(), nullptr, false};
        if (item.value().contains("clip")) {
            const std::string& clip = r.string(item.value()["clip"], at / "clip");
            try {
                state.clip = files.clip(clip);
            } catch (const ContentError& e) {
                // Thrown again with the controller's file and the place of the reference in front,
                // so the message shows who asked for the clip as well as what was wrong with it.
                r.failAt(at / "clip", e.what());
            }
        }
        if (item.value().contains("end")) {
            const std::string& end = r.string(item.value()["end"], at / "end");
            if (end != "default" && end != "hold")
                r.failAt(at / "end", "a state's end is \"default\" or \"hold\"");
            state.holdsAtEnd = end == "hold";
        }
        c.states.push_back(std::move(state));
    }
}

Controller::Condition readCondition(Reader& r, const Controller& c, const std::string& name,
                                    const json& v, const Pointer& place) {
    // Looks among the parameters read so far, which is why readParameters() runs before the
    // transitions.
    const int index = c.parameterIndex(name);
    if (index < 0) r.failAt(place, "unknown parameter \"" + name + "\"");
    if (c.parameters[static_cast<std::size_t>(index)].kind == Controller::ParameterKind::Trigger) {
        // Comparing the json value itself also covers values that are not strings: true or 1 is
        // simply unequal and is refused here.
        if (v != "trigger") r.failAt(place, "a trigger's condition is \"trigger\"");
        // The value is a filler for triggers: Animator::takeTransition() asks whether the trigger
        // is set and does not look at it.
        return {index, true};
    }
    if (!v.is_boolean()) r.failAt(place, "a bool's condition is true or false");
    return {index, v.get<bool>()};
}

void readTransitions(Reader& r, Controller& c, const json& v, const Pointer& place) {
    r.array(v, place);
    // File order is kept, because the animator takes the first transition that holds.
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Pointer at = place / i;
        r.object(v[i], at, {"from", "to", "when"});
        Controller::Transition t{Controller::kAnyState, 0, {}};
        const json& from = r.required(v[i], at, "from");
        // The word "any" is tested before the state names, so as a source it means every state
        // even if a state has that name.
        if (from != "any") t.from = stateIndex(r, c, from, at / "from");
        t.to = stateIndex(r, c, r.required(v[i], at, "to"), at / "to");
        // Without "when" the list of conditions stays empty, and an empty list holds at once.
        if (v[i].contains("when")) {
            if (!v[i]["when"].is_object()) r.failAt(at / "when", "expected an object");
            for (const auto& cond : v[i]["when"].items())
                t.when.push_back(
                    readCondition(r, c, cond.key(), cond.value(), at / "when" / cond.key()));
        }
        c.transitions.push_back(std::move(t));
    }
}

// The order of the calls matters: states before the default, parameters and states before the
// transitions. Without "parameters" the list is empty, and a condition on any name is then refused
// as unknown.
Controller readController(Reader& r, AnimationFiles& files, const json& v,
                          const std::string& path) {
    const Pointer root;
    r.object(v, root, {"parameters", "default", "states", "transitions"});
    Controller c;
    c.path = path;
    if (v.contains("parameters")) readParameters(r, c, v["parameters"], root / "parameters");
    readStates(r, files, c, r.required(v, root, "states"), root / "states");
    c.defaultState = stateIndex(r, c, r.required(v, root, "default"), root / "default");
    if (v.contains("transitions")) readTransitions(r, c, v["transitions"], root / "transitions");
    return c;
}

}  // namespace

AnimationFiles::AnimationFiles(std::filesystem::path root) : content_(std::move(root)) {}

// The cache goes by the path exactly as given and keeps a clip as long as this object lives, so
// later changes to the file are not seen.
std::shared_ptr<const Clip> AnimationFiles::clip(const std::string& resourcePath) {
    if (auto it = clips_.find(resourcePath); it != clips_.end()) return it->second;
    const json v = content_.readJson(resourcePath);
    Reader r((content_.root() / (resourcePath + ".json")).generic_string());
    auto clip = std::make_shared<const Clip>(readClip(r, v, resourcePath));
    // Reached only after a complete read: a file that throws leaves no entry, and the next request
    // reads it again.
    clips_.emplace(resourcePath, clip);
    return clip;
}

std::shared_ptr<const Controller> AnimationFiles::controller(const std::string& resourcePath) {
    if (auto it = controllers_.find(resourcePath); it != controllers_.end()) return it->second;
    const json v = content_.readJson(resourcePath);
    Reader r((content_.root() / (resourcePath + ".json")).generic_string());
    // This calls back into clip() for the states' clips. That adds to clips_ and leaves
    // controllers_ alone. Clips read before a failure stay cached although the controller does
    // not.
    auto controller = std::make_shared<const Controller>(readController(r, *this, v, resourcePath));
    controllers_.emplace(resourcePath, controller);
    return controller;
}

}  // namespace cw
