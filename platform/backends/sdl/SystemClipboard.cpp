/*
 * Exchanges plain text with the desktop clipboard through SDL; a failed copy is logged and not
 * reported to the caller.
 */
#include "platform/backends/sdl/SystemClipboard.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace cw::sdl {

std::string SystemClipboard::text() {
    char* text = SDL_GetClipboardText();  // never null; empty on failure
    std::string out = text ? text : "";
    // SDL allocated the text, so SDL must free it.
    SDL_free(text);
    return out;
}

void SystemClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::write(std::string("clipboard: cannot copy (") + SDL_GetError() + ")");
}

}  // namespace cw::sdl
