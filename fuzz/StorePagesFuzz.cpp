// Any bytes as a damaged store file, through the page reader that salvages its rows: rows or
// nothing, never a read outside the file.
#include "fuzz/FuzzSupport.h"
#include "platform/store/PageSalvage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cw::salvagePages(fuzz::text(data, size));
    return 0;
}
