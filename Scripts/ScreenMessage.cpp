/*
 * Shows one line of text and takes it away again by time or by a press. say and tell both go
 * through put, which logs the line and hands it to the scene's message object; show sets the state
 * that update then works on in each frame until hide clears it. A new line simply replaces the
 * current one and restarts its time.
 */
#include "Scripts/ScreenMessage.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

// Breaks a line at blanks so that no piece is longer than `length`, unless one word is.
std::string wrapped(const std::string& line, std::size_t length) {
    // With length 10, "drag units here" gives "drag units" (4 + 1 + 5 is not over 10), then "here"
    // on a new line.
    std::string out, piece;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t blank = std::min(line.find(' ', start), line.size());
        const std::string word = line.substr(start, blank - start);
        if (!piece.empty() && piece.size() + 1 + word.size() > length) {
            out += piece + "\n";
            piece.clear();
        }
        piece += (piece.empty() ? "" : " ") + word;
        start = blank + 1;
    }
    return out + piece;
}

}  // namespace

void ScreenMessage::declare(TypeBuilder<ScreenMessage>& t) {
    t.field("showFor", &ScreenMessage::showFor)
        .field("lineLength", &ScreenMessage::lineLength)
        .field("backdrop", &ScreenMessage::backdrop)
        .field("opening", &ScreenMessage::opening);
}

void ScreenMessage::say(World& world, const std::string& line) {
    put(world, line, false);
}

void ScreenMessage::tell(World& world, const std::string& line) {
    put(world, line, true);
}

void ScreenMessage::put(World& world, const std::string& line, bool untilPress) {
    Log::write("on screen: " + line);
    GameObject* holder = world.findByName(kObjectName);
    if (auto* message = holder ? holder->getComponent<ScreenMessage>() : nullptr)
        message->show(line, message->showFor, untilPress);
}

void ScreenMessage::start() {
    // A line shown before start is not overwritten by the opening.
    if (!opening.empty() && !shown_) show(opening, 0, true);
}

void ScreenMessage::show(const std::string& line, float seconds, bool untilPress) {
    if (auto* label = gameObject().getComponent<TextLabel>())
        label->text = wrapped(line, static_cast<std::size_t>(std::max(lineLength, 1)));
    if (backdrop) backdrop->setActive(true);
    remaining_ = seconds;
    shown_ = true;
    untilPress_ = untilPress;
    pressable_ = false;
}

void ScreenMessage::hide() {
    if (auto* label = gameObject().getComponent<TextLabel>()) label->text.clear();
    if (backdrop) backdrop->setActive(false);
    shown_ = false;
}

void ScreenMessage::update() {
    if (!shown_) return;
    if (untilPress_) {
        const Input& input = world().get<Input>();
        // The press that caused the line may still be in the input, so the first update only arms
        // pressable_.
        if (pressable_ && (input.pointer.pressed || !input.keys.empty())) return hide();
        pressable_ = true;
    }
    // Without a time limit only a press ends the line.
    if (remaining_ <= 0 && untilPress_) return;
    remaining_ -= world().time().deltaTime;
    if (remaining_ <= 0) hide();
}

}  // namespace cw
