#pragma once
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace cw::levelsearch {

// A tool's command line errors: the reason and the usage line on stderr, exit status 2.
class CommandLine {
public:
    CommandLine(const char* tool, const char* usage) : tool_(tool), usage_(usage) {}

    [[noreturn]] void fail(const std::string& why) const {
        std::fprintf(stderr, "%s: %s\nusage: %s\n", tool_, why.c_str(), usage_);
        std::exit(2);
    }

    // The value after the option at argv[i], which moves i on to it.
    std::string valueAfter(int& i, int argc, char** argv) const {
        if (i + 1 >= argc) fail(std::string(argv[i]) + " needs a value");
        return argv[++i];
    }

    // A count: a whole number of at least 0, written in full.
    int count(const std::string& text, const char* what) const {
        try {
            std::size_t used = 0;
            const int n = std::stoi(text, &used);
            if (used == text.size() && n >= 0) return n;
        } catch (const std::exception&) {
        }
        fail(std::string("expected a number for ") + what + ", found \"" + text + "\"");
    }

private:
    const char* tool_;
    const char* usage_;
};

}  // namespace cw::levelsearch
