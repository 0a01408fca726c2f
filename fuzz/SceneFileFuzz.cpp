// Any text as a scene file, through the content loader: a scene, or one ContentError.
#include "fuzz/ContentFolder.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/ContentError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [folder, content] = fuzz::gameContent();
    folder.write("Scenes/Fuzz", fuzz::text(data, size));
    try {
        content.loadScene("Fuzz");
    } catch (const cw::ContentError&) {
        // refused with its reason: the loader's answer to a broken file
    }
    return 0;
}
