#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace cw {

class GameObject;

// Sets the text of a label in one call, for scenes that want it from an animation event or a
// message ("SetText" with a text; the empty text clears the label).
class TXT : public Component {
public:
    Ref<GameObject> Text;  // carries the TextLabel

    static void declare(TypeBuilder<TXT>& t);

    void SetText(const std::string& str);
};

}  // namespace cw
