#pragma once
#include <stdexcept>
#include <string>

namespace cw {

// A content file that cannot be used. The message names the file and the place in it.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cw
