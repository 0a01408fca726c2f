// Any text as a level file, through the content loader, the level reader and the scene
// builder: a scene, or one ContentError.
#include "Scripts/LevelScene.h"
#include "fuzz/ContentFolder.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/ContentError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [folder, content] = fuzz::gameContent();
    folder.write("Levels/Fuzz", fuzz::text(data, size));
    try {
        cw::LevelScene builder(content);
        builder.build(cw::LevelScene::parse(content.readJson("Levels/Fuzz"), "Levels/Fuzz.json"));
    } catch (const cw::ContentError&) {
        // refused with its reason: the reader's answer to a broken file
    }
    return 0;
}
