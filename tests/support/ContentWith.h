#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/TempFolder.h"

// A content root that is the game's own but for a few files: links to every entry of `root`,
// with the given files (resource file → file to use) copied in their place.
class ContentWith {
public:
    ContentWith(const std::filesystem::path& root,
                const std::map<std::string, std::filesystem::path>& files) {
        namespace fs = std::filesystem;
        for (const auto& [name, from] : files) {
            const fs::path relative(name);
            fs::create_directories(folder_.path() / relative.parent_path());
            fs::copy_file(from, folder_.path() / relative);
        }
        for (const auto& [name, from] : files)
            for (fs::path dir = fs::path(name).parent_path(); !dir.empty(); dir = dir.parent_path())
                mirror(root, dir);
        mirror(root, {});
    }

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    // Links every entry of root/dir not yet present under the folder.
    void mirror(const std::filesystem::path& root, const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& e : fs::directory_iterator(root / dir)) {
            const fs::path here = folder_.path() / dir / e.path().filename();
            if (!fs::exists(fs::symlink_status(here))) fs::create_symlink(e.path(), here);
        }
    }

    TempFolder folder_;
};
