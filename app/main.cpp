#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "app/PrintCode.h"
#include "app/SdlBackend.h"

// One executable, two front doors: the window, or `--headless` and a script; and a tool,
// `--print-code N`. SDL is loaded only for the window, a screenshot or a recording.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--print-code")
        return cw::printCode({args.begin() + 1, args.end()}, std::cout, std::cerr);
    const auto headless = std::find(args.begin(), args.end(), "--headless");
    if (headless == args.end()) return cw::SdlBackend::runWindow(argc, argv);
    args.erase(headless);
    return cw::runHeadless(args, std::cin, std::cout, std::cerr, cw::SdlBackend::screenshot,
                           cw::SdlBackend::pixels);
}
