/*
 * Handles the command line that prints the machine code of one level's reference solution. The
 * arguments are checked before any file is touched, then the level is read from the chosen content
 * and its solution encoded. A usage mistake, a refusal from the encoder and an exception each end
 * as a message on `err` and status 2, so `out` gets nothing but a finished code.
 */
#include "app/PrintCode.h"

#include <charconv>
#include <exception>
#include <ostream>

#include "Scripts/LevelScene.h"
#include "Scripts/MachineCode.h"
#include "app/GameHost.h"
#include "platform/content/Content.h"

namespace cw {

namespace {

std::optional<int> levelNumber(const std::string& text) {
    int n = 0;
    // The whole word must be digits: from_chars stops at the first character it can't use, so
    // "12x" leaves `end` short and is refused, as are "" and "0".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
    return n;
}

}  // namespace

int printCode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const bool withContent = args.size() == 3 && args[1] == "--content";
    const auto number = args.empty() ? std::nullopt : levelNumber(args[0]);
    if (!number || (args.size() != 1 && !withContent)) {
        err << "usage: cellwork --print-code N [--content DIR]\n";
        return 2;
    }
    try {
        Content content(withContent ? std::filesystem::path(args[2])
                                    : GameOptions::builtInContent());
        const LevelScene::Level level = LevelScene(content).read(*number);
        const auto code = MachineCode::encode(level.number, MachineCode::machineOf(level.solution));
        if (const auto* refusal = std::get_if<MachineCode::Refusal>(&code)) {
            err << "cellwork: level " << *number << ": " << refusal->why << "\n";
            return 2;
        }
        out << std::get<std::string>(code) << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "cellwork: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace cw
