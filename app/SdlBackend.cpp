/*
 * Forwards three calls to a shared library that is opened on the first of them. Each function asks
 * entry() for a C symbol by name, and entry() gets the handle from module(). The function types
 * written here must match the module's definitions by hand, because dlsym returns a bare address
 * and a mismatch would go unnoticed until the call.
 */
#include "app/SdlBackend.h"

#include <dlfcn.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace cw::SdlBackend {

namespace {

// The module, opened once and kept for the life of the process.
void* module() {
    static void* const handle = [] {
        std::error_code error;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
        // The joined path contains a slash, so dlopen opens that file and does not search the
        // library path.
        const auto file =
            (error ? std::filesystem::path(".") : self.parent_path()) / CELLWORK_SDL_MODULE;
        void* opened = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        // Throwing here leaves the static uninitialised, so a later call tries to open the module
        // again.
        if (!opened)
            throw std::runtime_error("the SDL backend cannot be loaded: " + std::string(dlerror()));
        return opened;
    }();
    return handle;
}

template <class F>
F* entry(const char* name) {
    void* found = dlsym(module(), name);
    if (!found) throw std::runtime_error("the SDL backend has no " + std::string(name));
    return reinterpret_cast<F*>(found);
}

}  // namespace

int runWindow(int argc, char** argv) {
    try {
        return entry<int(int, char**)>("cellwork_run_window")(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cellwork: %s\n", e.what());
        return 1;
    }
}

void screenshot(World& world, const std::filesystem::path& file) {
    entry<void(World&, const std::filesystem::path&)>("cellwork_screenshot")(world, file);
}

std::vector<std::uint8_t> pixels(World& world, int width, int height) {
    std::vector<std::uint8_t> out;
    entry<void(World&, int, int, std::vector<std::uint8_t>&)>("cellwork_draw_pixels")(world, width,
                                                                                      height, out);
    return out;
}

}  // namespace cw::SdlBackend
