// Writes keys into a game store through the store API, for screenshots and bug reports that
// need a player's progress: storeseed FILE KEY=VALUE... (a whole number is stored as an integer,
// anything else as a string; KEY=A..B=VALUE writes KEY followed by each number from A to B).
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/store/Store.h"

namespace {

bool wholeNumber(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

void write(cw::Store& store, const std::string& key, const std::string& value) {
    int number = 0;
    if (wholeNumber(value, number))
        store.setInt(key, number);
    else
        store.setString(key, value);
}

// "LevelDone1..20=1" is LevelDone1 to LevelDone20; false if the entry is not KEY=VALUE.
bool apply(cw::Store& store, const std::string& entry) {
    const auto equals = entry.rfind('=');
    if (equals == std::string::npos || equals == 0) return false;
    const std::string key = entry.substr(0, equals), value = entry.substr(equals + 1);
    const auto dots = key.find("..");
    const auto digits = key.find_first_of("0123456789");
    int from = 0, to = 0;
    if (dots != std::string::npos && digits != std::string::npos && digits < dots &&
        wholeNumber(std::string_view(key).substr(digits, dots - digits), from) &&
        wholeNumber(std::string_view(key).substr(dots + 2), to)) {
        for (int n = from; n <= to; ++n)
            write(store, key.substr(0, digits) + std::to_string(n), value);
        return true;
    }
    write(store, key, value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: storeseed FILE KEY=VALUE...\n");
        return 2;
    }
    try {
        auto store = cw::openStore(argv[1]);
        for (int i = 2; i < argc; ++i)
            if (!apply(*store, argv[i])) {
                std::fprintf(stderr, "storeseed: \"%s\" is not KEY=VALUE\n", argv[i]);
                return 2;
            }
        store->flush();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "storeseed: %s\n", e.what());
        return 1;
    }
}
