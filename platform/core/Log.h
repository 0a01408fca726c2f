#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace cw {

// The diagnostic log: plain lines, no levels. Lines go to stderr when echo is on (the
// windowed game) and are always kept so that tests and `dump log` can read them. Both the
// lines and the echo are the calling thread's: the game writes from its one thread.
class Log {
public:
    static void write(std::string_view line);
    // Writes the line the first time this thread asks for it, and never again.
    static void once(std::string_view line);
    // Lines written since the last take(), oldest first.
    static std::vector<std::string> take();
    static void setEcho(bool echo);

private:
    static std::vector<std::string>& lines();
    static bool& echo();
    static std::unordered_set<std::string>& written();
};

}  // namespace cw
