#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// Reads the values of a level file, each failure a ContentError naming the file and the JSON
// pointer of the value.
class LevelFileReader {
public:
    explicit LevelFileReader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& place, const std::string& why) const;

    // An object whose keys are all known.
    const nlohmann::json& object(const nlohmann::json& v, const std::string& place,
                                 std::initializer_list<std::string_view> known) const;

    // A whole number from least to most; one written past any range is refused as it stands.
    int integer(const nlohmann::json& v, const std::string& place, int least, int most) const;
    // The same for owner[key], which may be missing only where there is a fallback.
    int integer(const nlohmann::json& owner, const char* key, const std::string& place, int least,
                int most, std::optional<int> fallback = {}) const;

    std::string text(const nlohmann::json& v, const std::string& place) const;
    const nlohmann::json& array(const nlohmann::json& v, const std::string& place) const;

private:
    std::string file_;
};

}  // namespace cw
