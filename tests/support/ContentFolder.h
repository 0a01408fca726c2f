#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

// A content folder of its own per test, removed afterwards.
class ContentFolder : public TempFolder {
public:
    // Writes root/<resourcePath>.json.
    void write(const std::string& resourcePath, const std::string& text) const {
        const auto file = path() / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The folder as content error messages begin.
    std::string prefix() const { return path().generic_string() + "/"; }
    const std::filesystem::path& root() const { return path(); }
};
