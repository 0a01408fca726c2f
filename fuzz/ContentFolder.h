#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <string_view>

#include "app/GameHost.h"
#include "platform/content/Content.h"

// A content folder of the fuzz run's own: the game's templates and clips, and one file that
// each input rewrites. Removed when the run ends.
namespace fuzz {

class ContentFolder {
public:
    ContentFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cellwork-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        const std::filesystem::path game = CELLWORK_CONTENT_DIR;
        for (const char* shared : {"Prefabs", "Animations"})
            std::filesystem::create_directory_symlink(game / shared, root_ / shared);
    }
    ~ContentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    // Writes root/<resourcePath>.json.
    void write(const std::string& resourcePath, std::string_view text) const {
        const auto file = root_ / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The game's content service on a folder of the run's own, with every component kind
// registered as the game registers them; made once.
inline std::pair<const ContentFolder&, cw::Content&> gameContent() {
    static const ContentFolder& folder = *new ContentFolder();
    static cw::GameHost& host = *new cw::GameHost([] {
        cw::GameOptions options;
        options.content = folder.root();
        return options;
    }());
    return {folder, host.content()};
}

}  // namespace fuzz
