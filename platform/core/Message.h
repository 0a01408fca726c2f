#pragma once
#include <string>
#include <variant>

namespace cw {

// The argument of a named message: none, or one int, float or string.
using MessageArg = std::variant<std::monostate, int, float, std::string>;

}  // namespace cw
