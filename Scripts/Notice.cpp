/*
 * Puts one line of text up and takes it down on a press or when its time runs out. The label's
 * text is itself the state: empty means hidden, so Hide is Show with an empty string.
 */
#include "Scripts/Notice.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"

namespace cw {

void Notice::declare(TypeBuilder<Notice>& t) {
    t.field("Text", &Notice::Text)
        .field("Background", &Notice::Background)
        .field("seconds", &Notice::seconds)
        .message("Show", &Notice::Show);
}

void Notice::show(World& world, const std::string& text, float seconds) {
    GameObject* o = world.findByName("Notice");
    auto* notice = o ? o->getComponent<Notice>() : nullptr;
    if (!notice) return;
    notice->Show(text);
    // Must follow Show, which resets the time to 0; the other way round the text would stay until
    // a press.
    notice->seconds = seconds;
}

void Notice::start() {
    if (!shown()) Hide();
}

bool Notice::shown() const {
    return Text && !Text->text.empty();
}

void Notice::Show(const std::string& text) {
    if (TextLabel* label = Text.get()) label->text = text;
    if (GameObject* back = Background.get()) back->setActive(!text.empty());
    seconds = 0;
    shownSince_ = false;
}

void Notice::Hide() {
    Show("");
}

void Notice::update() {
    if (!shown()) return;
    const Input& input = world().get<Input>();
    const bool pressed = input.pointer.pressed || !input.keys.empty();
    // The press that brought the text up may still count in the first update, so a press hides it
    // only from the second.
    if (shownSince_ && pressed) return Hide();
    shownSince_ = true;
    if (seconds <= 0) return;
    seconds -= world().time().deltaTime;
    if (seconds <= 0) Hide();
}

}  // namespace cw
