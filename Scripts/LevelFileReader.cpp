/*
 * Checks JSON values one at a time and hands them on, or throws through fail at the first that
 * does not fit. The caller passes each value's place along, and the methods extend it with the key
 * when they step into an object. object and array return the very reference they were given, so a
 * check can stand inside a larger expression.
 */
#include "Scripts/LevelFileReader.h"

#include <limits>

#include "platform/core/ContentError.h"

namespace cw {

using nlohmann::json;

void LevelFileReader::fail(const std::string& place, const std::string& why) const {
    throw ContentError(file_ + ": " + (place.empty() ? "" : place + ": ") + why);
}

const json& LevelFileReader::object(const json& v, const std::string& place,
                                    std::initializer_list<std::string_view> known) const {
    if (!v.is_object()) fail(place, "expected an object");
    for (const auto& [key, value] : v.items()) {
        bool ok = false;
        for (auto k : known) ok = ok || key == k;
        if (!ok) fail(place + "/" + key, "unknown field \"" + key + "\"");
    }
    return v;
}

int LevelFileReader::integer(const json& v, const std::string& place, int least, int most) const {
    if (!v.is_number_integer()) fail(place, "expected a whole number");
    // An unsigned number past long long's range must not wrap into range.
    constexpr long long kWidest = std::numeric_limits<long long>::max();
    // 18446744073709551615 would turn into -1 as a long long. It is held at the widest value
    // instead, which lies above any int limit, and the message quotes the number from the JSON
    // itself.
    const bool huge = v.is_number_unsigned() &&
                      v.get<unsigned long long>() > static_cast<unsigned long long>(kWidest);
    const long long n = huge ? kWidest : v.get<long long>();
    if (n < least || n > most) {
        std::string why = v.dump();  // the number as written
        why += " is not between " + std::to_string(least) + " and " + std::to_string(most);
        fail(place, why);
    }
    return static_cast<int>(n);
}

int LevelFileReader::integer(const json& owner, const char* key, const std::string& place,
                             int least, int most, std::optional<int> fallback) const {
    // A missing key is reported at the owner's place, as the value has none of its own. A fallback
    // is returned as it is, without being held against least and most.
    if (!owner.contains(key)) {
        if (!fallback) fail(place, std::string("missing \"") + key + "\"");
        return *fallback;
    }
    return integer(owner[key], place + "/" + key, least, most);
}

std::string LevelFileReader::text(const json& v, const std::string& place) const {
    if (!v.is_string()) fail(place, "expected a string");
    return v.get<std::string>();
}

const json& LevelFileReader::array(const json& v, const std::string& place) const {
    if (!v.is_array()) fail(place, "expected an array");
    return v;
}

}  // namespace cw
