#pragma once
#include <stdexcept>
#include <string>

namespace cw::synth {

// A parameter file that cannot be used: `where` is the JSON path of the offending value
// ("/voices/2/envelope/attack") or, for text that is not JSON, its line and column.
class ParamError : public std::runtime_error {
public:
    ParamError(const std::string& where, const std::string& problem)
        : std::runtime_error(where + ": " + problem) {}
};

}  // namespace cw::synth
