/*
 * Holds search results in a map, filled from a JSON file on construction and written back only by
 * save(). A file made under another rules string is skipped on loading, so the next save()
 * replaces its entries. key() and rulesVersion() both build on hash(), so a changed level or rule
 * file leads to a different key or rules string, not to a stale result.
 */
#include "tools/levelsearch/Cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace cw::levelsearch {

namespace {

// Binary mode hashes the bytes as stored, without newline conversion. A file that can't be opened
// reads as empty text.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

Cache::Cache(std::filesystem::path file, std::string rules)
    : file_(std::move(file)), rules_(std::move(rules)) {
    std::ifstream in(file_);
    if (!in) return;
    try {
        const nlohmann::json data = nlohmann::json::parse(in);
        if (data.value("rules", "") != rules_) return;
        for (const auto& [key, result] : data.at("results").items()) results_[key] = result;
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "%s: ignored, %s\n", file_.string().c_str(), e.what());
        // Drops entries already copied when the error came, so a bad file never leaves a
        // half-filled cache.
        results_.clear();
    }
}

std::optional<nlohmann::json> Cache::find(const std::string& key) const {
    auto it = results_.find(key);
    if (it == results_.end()) return std::nullopt;
    return it->second;
}

// Replaces any earlier result under the same key, in memory only.
void Cache::put(const std::string& key, nlohmann::json result) {
    results_[key] = std::move(result);
}

void Cache::save() const {
    const std::filesystem::path temporary = file_.string() + ".new";
    {
        // The inner block closes and flushes the stream before the rename below.
        std::ofstream out(temporary);
        out << "{\n\"rules\": " << nlohmann::json(rules_).dump() << ",\n\"results\": {";
        // Becomes a comma after the first entry, so no comma trails the last one and an empty
        // cache is still valid JSON.
        const char* separator = "\n";
        for (const auto& [key, result] : results_) {
            out << separator << nlohmann::json(key).dump() << ": " << result.dump();
            separator = ",\n";
        }
        out << "\n}\n}\n";
    }
    // Written whole first, so that a run stopped half-way leaves the old file as it was.
    std::filesystem::rename(temporary, file_);
}

// Uses the bare file name, so moving a level to another folder keeps its results while renaming it
// does not.
std::string Cache::key(const std::filesystem::path& levelFile, const std::string& question) {
    return levelFile.filename().string() + " " + hash(readBytes(levelFile)) + " " + question;
}

std::string Cache::hash(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

std::string Cache::rulesVersion(const std::filesystem::path& root,
                                std::initializer_list<const char*> folders,
                                std::initializer_list<const char*> extensions) {
    // Extensions are compared with their dot, as in ".cpp".
    auto wanted = [&](const std::filesystem::path& f) {
        if (extensions.size() == 0) return true;
        for (const char* e : extensions)
            if (f.extension() == e) return true;
        return false;
    };
    std::vector<std::filesystem::path> files;
    for (const char* folder : folders) {
        const std::filesystem::path dir = root / folder;
        // A folder that doesn't exist is passed over and adds nothing to the hash.
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && wanted(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::string all;
    // Paths are relative to root, so the same tree gives the same hash wherever it is checked out,
    // while renaming a file changes it.
    for (const auto& f : files)
        all += std::filesystem::relative(f, root).string() + '\n' + hash(readBytes(f)) + '\n';
    return hash(all);
}

}  // namespace cw::levelsearch
