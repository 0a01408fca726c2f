#include "platform/core/Log.h"

#include <cstdio>

namespace cw {

std::vector<std::string>& Log::lines() {
    // Per thread, so that worlds run side by side keep their lines apart.
    static thread_local std::vector<std::string> kept;
    return kept;
}

bool& Log::echo() {
    static thread_local bool on = false;
    return on;
}

void Log::write(std::string_view line) {
    // A long windowed session nobody reads from must not grow without bound.
    constexpr std::size_t kKeep = 20000;
    auto& kept = lines();
    if (kept.size() >= kKeep) kept.erase(kept.begin(), kept.begin() + kKeep / 2);
    kept.emplace_back(line);
    if (echo()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::unordered_set<std::string>& Log::written() {
    static thread_local std::unordered_set<std::string> once;
    return once;
}

void Log::once(std::string_view line) {
    if (written().emplace(line).second) write(line);
}

std::vector<std::string> Log::take() {
    std::vector<std::string> out;
    out.swap(lines());
    return out;
}

void Log::setEcho(bool on) {
    echo() = on;
}

}  // namespace cw
