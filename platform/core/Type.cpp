/*
 * Finds a type's declared fields and messages by name and reads colours from content. A colour is
 * either a hex string or three to four numbers in [0, 1]; without an alpha it is opaque.
 */
#include "platform/core/Type.h"

#include <cstdlib>

#include "platform/core/FieldCodec.h"

namespace cw {

std::size_t messageHash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

const FieldInfo* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MessageInfo* ComponentType::message(std::string_view messageName, std::size_t hash) const {
    // Comparing the hash first avoids most string comparisons; the name still decides, since two
    // names can share a hash.
    for (const auto& m : messages)
        if (m.hash == hash && m.name == messageName) return &m;
    return nullptr;
}

namespace {

int hexByte(const std::string& s, std::size_t at, FieldParser& p) {
    char* end = nullptr;
    const std::string pair = s.substr(at, 2);
    const long v = std::strtol(pair.c_str(), &end, 16);
    if (end != pair.c_str() + 2) p.fail("bad colour \"" + s + "\"");
    return static_cast<int>(v);
}

}  // namespace

Color parseColor(const nlohmann::json& v, FieldParser& p) {
    if (v.is_string()) {
        const auto s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            p.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // "#ff8000" has 7 characters, so alpha is 255; "#ff800080" has 9, and the pair at index 7
        // gives 128.
        const int a = s.size() == 9 ? hexByte(s, 7, p) : 255;
        return Color::bytes(hexByte(s, 1, p), hexByte(s, 3, p), hexByte(s, 5, p), a);
    }
    auto n = parseNumbers(v, p, 3, 4);
    for (float c : n)
        if (c < 0 || c > 1) p.fail("colour channels lie in [0, 1]");
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.f};
}

}  // namespace cw
