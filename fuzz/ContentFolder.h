#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "app/GameHost.h"
#include "platform/content/Content.h"
#include "tests/support/TempFolder.h"

// A content folder of the fuzz run's own: the game's templates and clips, and the files that
// each input rewrites. Removed when the run ends.
namespace fuzz {

class ContentFolder {
public:
    ContentFolder() {
        const std::filesystem::path game = CELLWORK_CONTENT_DIR;
        for (const char* shared : {"Prefabs", "Animations"})
            std::filesystem::create_directory_symlink(game / shared, root() / shared);
    }

    // Writes root/<resourcePath>.json.
    void write(const std::string& resourcePath, std::string_view text) const {
        const auto file = root() / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const std::filesystem::path& root() const { return folder_.path(); }

private:
    TempFolder folder_;
};

// The game's content service on a folder of the run's own, with every component kind
// registered as the game registers them; made once. The game is never torn down (inputs share
// it until the process ends); the folder goes at exit.
inline std::pair<const ContentFolder&, cw::Content&> gameContent() {
    static const ContentFolder folder;
    static cw::GameHost& host = *new cw::GameHost([] {
        cw::GameOptions options;
        options.content = folder.root();
        return options;
    }());
    return {folder, host.content()};
}

}  // namespace fuzz
