#include "Scripts/ScreenMessage.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace cw {

namespace {

// Breaks a line at blanks so that no piece is longer than `length`, unless one word is.
std::string wrapped(const std::string& line, std::size_t length) {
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
        .field("backdrop", &ScreenMessage::backdrop);
}

void ScreenMessage::say(World& world, const std::string& line) {
    Log::write("on screen: " + line);
    GameObject* holder = world.findByName(kObjectName);
    if (auto* message = holder ? holder->getComponent<ScreenMessage>() : nullptr)
        message->show(line);
}

void ScreenMessage::show(const std::string& line) {
    if (auto* label = gameObject().getComponent<TextLabel>())
        label->text = wrapped(line, static_cast<std::size_t>(std::max(lineLength, 1)));
    remaining_ = showFor;
    if (backdrop) backdrop->setActive(true);
}

void ScreenMessage::update() {
    if (remaining_ <= 0) return;
    remaining_ -= world().time().deltaTime;
    if (remaining_ > 0) return;
    if (auto* label = gameObject().getComponent<TextLabel>()) label->text.clear();
    if (backdrop) backdrop->setActive(false);
}

}  // namespace cw
