#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "app/SdlBackend.h"

// One executable, two front doors: the window, or `--headless` and a script. SDL is loaded
// only for the window or a screenshot.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto headless = std::find(args.begin(), args.end(), "--headless");
    if (headless == args.end()) return cw::SdlBackend::runWindow(argc, argv);
    args.erase(headless);
    return cw::runHeadless(args, std::cin, std::cout, std::cerr, cw::SdlBackend::screenshot);
}
