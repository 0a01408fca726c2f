#pragma once
#include <string>

namespace cw::sdl {

// SDL for the length of a windowed run: shut down whole when the game is gone, its
// desktop-bus connection too.
class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The user's data folder for the game, with a trailing separator, made if missing; empty
    // (with the reason in the log) when the system gives none.
    static std::string userFolder();
};

}  // namespace cw::sdl
