#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/anim/AnimationData.h"
#include "platform/content/Content.h"

namespace cw {

// Controllers and clips from the content folder, as documented in docs/animation.md. Each is
// read once and then shared. A file that cannot be used throws ContentError naming the file
// and the JSON path; a controller is returned only with all its clips.
class AnimationFiles {
public:
    explicit AnimationFiles(std::filesystem::path root);

    std::shared_ptr<const Controller> controller(const std::string& resourcePath);
    std::shared_ptr<const Clip> clip(const std::string& resourcePath);

private:
    Content content_;
    std::unordered_map<std::string, std::shared_ptr<const Controller>> controllers_;
    std::unordered_map<std::string, std::shared_ptr<const Clip>> clips_;
};

}  // namespace cw
