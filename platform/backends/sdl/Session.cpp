/*
 * Ends SDL as a whole on destruction and looks up the per-user data folder.
 */
#include "platform/backends/sdl/Session.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace cw::sdl {

Session::~Session() {
    SDL_Quit();
}

std::string Session::userFolder() {
    char* folder = SDL_GetPrefPath("Cellwork", "Cellwork");
    if (!folder) {
        Log::write(std::string("no user data folder (") + SDL_GetError() + ")");
        return "";
    }
    // Copied first, because the buffer belongs to SDL and is freed next.
    std::string path = folder;
    SDL_free(folder);
    return path;
}

}  // namespace cw::sdl
