// The headless script parser on any text: a line is a command, nothing, or one ScriptError.
#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view script = fuzz::text(data, size);
    while (!script.empty()) {
        const std::size_t end = std::min(script.find('\n'), script.size());
        try {
            cw::parseScriptLine(script.substr(0, end));
        } catch (const cw::ScriptError&) {
            // a refused line is the parser doing its job
        }
        script.remove_prefix(std::min(end + 1, script.size()));
    }
    return 0;
}
