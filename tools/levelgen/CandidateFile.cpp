/*
 * Builds the text of a level file piece by piece, using the JSON library for single values and
 * small objects. The public method fixes the order of the sections, and each helper returns one
 * section with its key and indentation. Commas need care: the board section brings its own
 * trailing comma, while the solution and hints sections leave theirs to the caller, because either
 * may come last.
 */
#include "tools/levelgen/CandidateFile.h"

#include <nlohmann/json.hpp>

#include "tools/levelsearch/Search.h"

namespace cw::levelgen {

namespace {

std::string boardText(const LevelScene::Level& level) {
    std::string out = "  \"board\": [\n";
    for (std::size_t r = 0; r < level.board.size(); ++r)
        out += "    " + nlohmann::json(level.board[r]).dump() +
               (r + 1 < level.board.size() ? ",\n" : "\n");
    return out + "  ],\n";
}

// A unit's fields in the order the hand-made files write them.
std::string unitText(const LevelScene::Unit& unit) {
    // The JSON object keeps its keys sorted by name, so dumping it whole would lose the wanted
    // order. A field the unit lacks is skipped, and a field outside this list is not written.
    const nlohmann::json j = levelsearch::unitJson(unit);
    std::string out;
    for (const char* field : {"kind", "x", "y", "facing", "color", "number", "points"})
        if (j.contains(field))
            out += std::string(out.empty() ? "{ " : ", ") + '"' + field + "\": " + j[field].dump();
    return out + " }";
}

std::string unitsText(const levelsearch::Machine& units) {
    std::string out = "  \"solution\": [\n";
    for (std::size_t i = 0; i < units.size(); ++i)
        out += "    " + unitText(units[i]) + (i + 1 < units.size() ? ",\n" : "\n");
    return out + "  ]";
}

std::string hintsText(const std::vector<LevelScene::Hint>& hints) {
    nlohmann::json list = nlohmann::json::array();
    for (const LevelScene::Hint& h : hints)
        list.push_back({{"name", h.name}, {"solution", h.solution}});
    return "  \"hints\": " + list.dump();
}

}  // namespace

std::string CandidateFile::text(const LevelScene::Level& level, const std::string& comment) {
    // The comment must be a single line, since the slashes are put only at its start.
    std::string out = "// " + comment + "\n{\n";
    out += "  \"number\": " + std::to_string(level.number) + ",\n";
    if (!level.pin.empty()) out += "  \"pin\": \"" + level.pin + "\",\n";
    if (level.title) out += "  \"title\": " + nlohmann::json(*level.title).dump() + ",\n";
    if (level.reference)
        out += "  \"reference\": {\"cycles\": " + std::to_string(level.reference->cycles) +
               ", \"units\": " + std::to_string(level.reference->units) + "},\n";
    out += boardText(level);
    out += "  \"palette\": " + nlohmann::json(level.palette).dump() + ",\n";
    out += unitsText(level.solution);
    if (!level.hints.empty()) out += ",\n" + hintsText(level.hints);
    return out + "\n}\n";
}

}  // namespace cw::levelgen
