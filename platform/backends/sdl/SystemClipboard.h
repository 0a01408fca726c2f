#pragma once
#include "platform/input/Clipboard.h"

namespace cw::sdl {

// The desktop's clipboard, through SDL; needs SDL's video started (the window).
class SystemClipboard : public Clipboard {
public:
    std::string text() override;
    void setText(const std::string& text) override;
};

}  // namespace cw::sdl
