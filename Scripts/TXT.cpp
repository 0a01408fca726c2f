/*
 * Writes the text of a message into the TextLabel on the referenced object; without an object or
 * label, nothing happens.
 */
#include "Scripts/TXT.h"

#include "platform/core/GameObject.h"
#include "platform/render/Render.h"

namespace cw {

void TXT::declare(TypeBuilder<TXT>& t) {
    t.field("Text", &TXT::Text).message("SetText", &TXT::SetText);
}

void TXT::SetText(const std::string& str) {
    GameObject* holder = Text.get();
    if (auto* label = holder ? holder->getComponent<TextLabel>() : nullptr) label->text = str;
}

}  // namespace cw
