#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace cw::levelsearch {

// Search results kept between runs, in a committed file, under a key made of the level file's
// hash, the rules' version and the question asked. A change to a level, to the game's code or
// content that decides how units act, or to the search itself makes its old results unused.
class Cache {
public:
    // Reads the file if there is one; a missing or unreadable file is an empty cache.
    Cache(std::filesystem::path file, std::string rules);

    std::optional<nlohmann::json> find(const std::string& key) const;
    void put(const std::string& key, nlohmann::json result);
    // Writes the file, one result a line, in key order; entries of other rules are dropped.
    void save() const;

    // "<file name> <hash of its bytes> <question>".
    static std::string key(const std::filesystem::path& levelFile, const std::string& question);
    // FNV-1a, 64 bits, in hexadecimal.
    static std::string hash(std::string_view bytes);
    // The hash of every file under these folders whose extension is one of `extensions`
    // (every file when none is given), with its path, in name order.
    static std::string rulesVersion(const std::filesystem::path& root,
                                    std::initializer_list<const char*> folders,
                                    std::initializer_list<const char*> extensions = {});

private:
    std::filesystem::path file_;
    std::string rules_;
    std::map<std::string, nlohmann::json> results_;
};

}  // namespace cw::levelsearch
