/*
 * Checks a level's JSON and assembles the scene template from it. Reading goes through free
 * functions that share one LevelFileReader for errors and build up a Level; the board comes first
 * because units, swap points and the tutorial are checked against it, and the solution comes
 * before the hints that index it. Building then appends the furniture, fills in its settings, and
 * adds cells, hints, units and tutorial to one growing Template, whose nodes are addressed by
 * index. The building steps rely on the checks made while reading, such as known kinds and at most
 * two swap points.
 */
#include "Scripts/LevelScene.h"

#include <charconv>
#include <set>
#include <utility>

#include "Scripts/HintBoard.h"
#include "Scripts/LevelFileReader.h"
#include "Scripts/LevelFurniture.h"
#include "Scripts/Swapper.h"
#include "Scripts/UnitKind.h"
#include "platform/content/Content.h"
#include "platform/content/TemplateAssembly.h"
#include "platform/core/ContentError.h"

namespace cw {

namespace {

using nlohmann::json;

// Columns are x = 1 to 7. Rows run downwards while y runs upwards, so kTop - kBottom + 1 must
// equal kRows: 11 - 3 + 1 = 9.
constexpr int kRows = 9, kColumns = 7;
constexpr int kTop = 11, kBottom = 3;  // y of the first and last row

std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Returns the rows as written, top row first. Once it returns, indexing any of the 9 rows by any
// of the 7 columns is in range, which boardAt and addBoard rely on.
std::vector<std::string> readBoard(const LevelFileReader& r, const json& data) {
    if (!data.contains("board")) r.fail("", "missing \"board\"");
    const json& rows = r.array(data["board"], "/board");
    if (rows.size() != kRows)
        r.fail("/board", "expected 9 rows of 7, found " + std::to_string(rows.size()) + " rows");
    std::vector<std::string> board;
    int generators = 0, collectors = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string place = "/board/" + std::to_string(i);
        std::string row = r.text(rows[i], place);
        // The size is counted in bytes, so a character outside ASCII counts as more than one.
        if (row.size() != kColumns)
            r.fail(place,
                   "expected a row of 7, found " + std::to_string(row.size()) + " characters");
        for (char c : row) {
            if (std::string_view(" .#GC").find(c) == std::string_view::npos)
                r.fail(place, std::string("unknown board character '") + c + "'");
            generators += c == 'G';
            collectors += c == 'C';
        }
        board.push_back(std::move(row));
    }
    // Counted over the whole board, so the error names the board and not a row.
    if (generators != 1 || collectors != 1)
        r.fail("/board", "expected one generator 'G' and one collector 'C'");
    return board;
}

// Gives '\0' for a position outside the 9 by 7 area, which callers can tell from ' ', a gap inside
// it. Position (1, 11) is board[0][0] and (7, 3) is board[8][6].
char boardAt(const std::vector<std::string>& board, int x, int y) {
    if (x < 1 || x > kColumns || y < kBottom || y > kTop) return '\0';
    return board[static_cast<std::size_t>(kTop - y)][static_cast<std::size_t>(x - 1)];
}

// A position of the board that has a board cell.
void checkOnBoard(const LevelFileReader& r, const std::vector<std::string>& board, int x, int y,
                  const std::string& place) {
    const char c = boardAt(board, x, y);
    if (c == '\0') r.fail(place, at(x, y) + " is off the board");
    if (c == ' ') r.fail(place, "no board cell at " + at(x, y));
}

// Accepts any position with a board cell, including one under an obstacle or a unit; only gaps and
// positions off the board are refused.
LevelScene::SwapPoint readPoint(const LevelFileReader& r, const std::vector<std::string>& board,
                                const json& v, const std::string& place) {
    r.object(v, place, {"x", "y", "sign", "angle"});
    LevelScene::SwapPoint p;
    // The range is far wider than the board, so a near miss such as x = 8 gets past it to
    // checkOnBoard, whose message names the position.
    p.x = r.integer(v, "x", place, -1000, 1000);
    p.y = r.integer(v, "y", place, -1000, 1000);
    checkOnBoard(r, board, p.x, p.y, place);
    const std::string sign = v.contains("sign") ? r.text(v["sign"], place + "/sign") : "dot";
    if (sign != "dot" && sign != "arrow") r.fail(place + "/sign", "expected \"dot\" or \"arrow\"");
    p.arrow = sign == "arrow";
    p.angle = r.integer(v, "angle", place, 0, 359, 0);
    // With the range 0 to 359, the remainder test leaves exactly the four quarter turns; 360 has
    // already failed.
    if (p.angle % 90 != 0) r.fail(place + "/angle", "expected 0, 90, 180 or 270");
    return p;
}

LevelScene::Unit readUnit(const LevelFileReader& r, const std::vector<std::string>& board,
                          const json& v, const std::string& place) {
    r.object(v, place, {"kind", "x", "y", "facing", "color", "number", "points"});
    LevelScene::Unit u;
    if (!v.contains("kind")) r.fail(place, "missing \"kind\"");
    u.kind = r.text(v["kind"], place + "/kind");
    // addUnit hands the result of templateOf straight to loadTemplate, so an unknown kind has to
    // stop here.
    if (!LevelScene::templateOf(u.kind)) r.fail(place + "/kind", "unknown kind \"" + u.kind + "\"");
    u.x = r.integer(v, "x", place, -1000, 1000);
    u.y = r.integer(v, "y", place, -1000, 1000);
    checkOnBoard(r, board, u.x, u.y, place);
    u.facing = r.integer(v, "facing", place, 0, 359, 0);
    if (u.facing % 90 != 0) r.fail(place + "/facing", "expected 0, 90, 180 or 270");
    if (v.contains("color")) {
        // Even "Red" is refused for a kind without polarity; the field must be left out.
        if (lacksPolarity(u.kind)) r.fail(place + "/color", "a " + u.kind + " has no polarity");
        const std::string color = r.text(v["color"], place + "/color");
        if (color != "Red" && color != "Green")
            r.fail(place + "/color", "expected \"Red\" or \"Green\"");
        u.green = color == "Green";
    }
    u.number = r.integer(v, "number", place, 1, 63);
    if (v.contains("points")) {
        if (u.kind != "Swapper") r.fail(place + "/points", "only a Swapper has swap points");
        const json& points = r.array(v["points"], place + "/points");
        // One point or none is accepted, so a Swapper can start with points still to be placed.
        // dressUnit has names for just two, so a third must not pass.
        if (points.size() > 2) r.fail(place + "/points", "a Swapper has two swap points");
        for (std::size_t i = 0; i < points.size(); ++i)
            u.points.push_back(
                readPoint(r, board, points[i], place + "/points/" + std::to_string(i)));
        // Only the positions are compared: two points on one cell fail even if their signs or
        // angles differ.
        if (u.points.size() == 2 && u.points[0].x == u.points[1].x &&
            u.points[0].y == u.points[1].y)
            r.fail(place + "/points",
                   "the two swap points share " + at(u.points[0].x, u.points[0].y));
    }
    return u;
}

// Units stand on free board cells, one to a position.
std::vector<LevelScene::Unit> readUnits(const LevelFileReader& r,
                                        const std::vector<std::string>& board, const json& data,
                                        const char* key, std::set<std::pair<int, int>> taken) {
    // `taken` is a copy that grows with this list alone. parse starts both lists with an empty
    // set, so a solution unit may stand where a built-in one does; checkOverBuiltIn judges that
    // case.
    std::vector<LevelScene::Unit> units;
    if (!data.contains(key)) return units;
    const std::string place = std::string("/") + key;
    const json& list = r.array(data[key], place);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string here = place + "/" + std::to_string(i);
        LevelScene::Unit u = readUnit(r, board, list[i], here);
        const char c = boardAt(board, u.x, u.y);
        // readUnit has already refused gaps and positions off the board, so what is left here
        // besides '.' is '#', 'G' or 'C', and the last branch can only be the collector.
        if (c != '.')
            r.fail(here, at(u.x, u.y) + " holds " +
                             (c == '#'   ? "an obstacle"
                              : c == 'G' ? "the generator"
                                         : "the collector"));
        // The set's insert reports false when the position was already there, so the error falls
        // on the later of the two units.
        if (!taken.insert({u.x, u.y}).second) r.fail(here, "two units at " + at(u.x, u.y));
        units.push_back(std::move(u));
    }
    return units;
}

// A solution unit on a built-in unit's position is that unit as the solution leaves it (a
// tutorial's Swapper with its points placed), so it must be of the same kind.
void checkOverBuiltIn(const LevelFileReader& r, const LevelScene::Level& level) {
    // Only the kind has to agree. Facing, polarity, number and points may differ, since the
    // solution may have changed them.
    for (std::size_t i = 0; i < level.solution.size(); ++i)
        for (const LevelScene::Unit& built : level.units) {
            const LevelScene::Unit& u = level.solution[i];
            if (u.x == built.x && u.y == built.y && u.kind != built.kind)
                r.fail("/solution/" + std::to_string(i),
                       "two units at " + at(u.x, u.y) + ": the level's own is a " + built.kind);
        }
}

// Kinds the file leaves out get no entry, and a missing palette gives an empty map. A kind listed
// with 0 does get an entry.
std::map<std::string, int> readPalette(const LevelFileReader& r, const json& data) {
    std::map<std::string, int> palette;
    if (!data.contains("palette")) return palette;
    const json& v = data["palette"];
    if (!v.is_object()) r.fail("/palette", "expected an object");
    for (const auto& [kind, count] : v.items()) {
        const std::string place = "/palette/" + kind;
        if (!LevelScene::templateOf(kind)) r.fail(place, "unknown kind \"" + kind + "\"");
        palette[kind] = r.integer(count, place, 0, 63);
    }
    return palette;
}

// `pieces` is the size of the solution, which must therefore be read first. A hint without
// "solution" keeps an empty list.
std::vector<LevelScene::Hint> readHints(const LevelFileReader& r, const json& data,
                                        std::size_t pieces) {
    std::vector<LevelScene::Hint> hints;
    if (!data.contains("hints")) return hints;
    const json& list = r.array(data["hints"], "/hints");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string place = "/hints/" + std::to_string(i);
        r.object(list[i], place, {"name", "solution"});
        LevelScene::Hint h;
        if (!list[i].contains("name")) r.fail(place, "missing \"name\"");
        h.name = r.text(list[i]["name"], place + "/name");
        if (list[i].contains("solution")) {
            const json& indices = r.array(list[i]["solution"], place + "/solution");
            // Indices count from 0: with 5 pieces, 0 to 4 pass. The cast comes before the
            // subtraction, so an empty solution gives the upper bound -1, which no index meets,
            // where an unsigned 0 - 1 would wrap to a huge number.
            for (std::size_t k = 0; k < indices.size(); ++k)
                h.solution.push_back(r.integer(indices[k], place + "/solution/" + std::to_string(k),
                                               0, static_cast<int>(pieces) - 1));
        }
        hints.push_back(std::move(h));
    }
    return hints;
}

std::string readPin(const LevelFileReader& r, const json& v) {
    std::string pin = r.text(v, "/pin");
    // Upper-case digits are refused too, so one pin has one spelling.
    if (pin.size() != 16 || pin.find_first_not_of("0123456789abcdef") != std::string::npos)
        r.fail("/pin", "expected 16 hex digits");
    return pin;
}

// Keeps a missing title apart from an empty one: the first gives no value, the second an empty
// string that addTitle writes to the label.
std::optional<std::string> readTitle(const LevelFileReader& r, const json& data) {
    if (!data.contains("title")) return std::nullopt;
    return r.text(data["title"], "/title");
}

}  // namespace

// The list is built on the first call and shared afterwards, so the reference stays valid for the
// rest of the run.
const std::vector<std::string>& LevelScene::furniture() {
    static const std::vector<std::string> templates{
        "Prefabs/LevelFurniture", "Prefabs/Palette", "Prefabs/ProgressBar",  "Prefabs/LevelLabel",
        "Prefabs/LevelMenu",      "Prefabs/UndoBar", "Prefabs/ScreenMessage"};
    return templates;
}

const char* LevelScene::templateOf(std::string_view kind) {
    const UnitKind* k = unitKindNamed(kind);
    return k ? k->prefab.data() : nullptr;  // the table's strings are literals
}

// Accepts just the spelling std::to_string gives: "Level_0", "Level_07", "Level_7b" and "Level_-7"
// give none, as does a number too large for int. There is no upper limit here, so "Level_97" gives
// 97.
std::optional<int> LevelScene::levelNumber(std::string_view sceneName) {
    constexpr std::string_view prefix = "Level_";
    if (!sceneName.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = sceneName.substr(prefix.size());
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops at the first character that is no digit, so `end` must be compared with the
    // end of the text to refuse "7b". Empty text is caught before front() is called, which needs
    // at least one character.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
        digits.front() == '0' || n < 1)
        return std::nullopt;
    return n;
}

// The order matters: the units and the tutorial need the board, the check over built-in units
// needs both lists, and the hints need the solution's size.
LevelScene::Level LevelScene::parse(const json& data, const std::string& file) {
    const LevelFileReader r(file);
    // Lists the fields a level file may have at its top level; a new one has to be added here as
    // well as read below.
    r.object(data, "",
             {"number", "pin", "board", "palette", "units", "solution", "hints", "tutorial",
              "title", "reference"});
    Level level;
    level.number = r.integer(data, "number", "", 1, 96);
    level.board = readBoard(r, data);
    level.palette = readPalette(r, data);
    level.units = readUnits(r, level.board, data, "units", {});
    level.solution = readUnits(r, level.board, data, "solution", {});
    checkOverBuiltIn(r, level);
    level.hints = readHints(r, data, level.solution.size());
    level.tutorial = TutorialBuilder::parse(data, file, level.board);
    level.title = readTitle(r, data);
    if (data.contains("pin")) level.pin = readPin(r, data["pin"]);
    if (data.contains("reference")) {
        const json& v = data["reference"];
        r.object(v, "/reference", {"cycles", "units"});
        SolutionFigures figures;
        figures.cycles = r.integer(v, "cycles", "/reference", 1, 1000000);
        figures.units = r.integer(v, "units", "/reference", 1, 63);
        level.reference = figures;
    }
    return level;
}

// The content path carries no extension, while errors name the file with ".json".
LevelScene::Level LevelScene::read(int number) {
    const std::string path = "Levels/Level_" + std::to_string(number);
    const std::string file = path + ".json";
    Level level = parse(content_.readJson(path), file);
    // The number is written both in the file's name and inside it. Without this check a copied
    // file with its old number would build a scene under the other level's name.
    if (level.number != number)
        LevelFileReader(file).fail("/number", "the file of level " + std::to_string(number) +
                                                  " says " + std::to_string(level.number));
    return level;
}

TemplatePtr LevelScene::buildScene(const std::string& sceneName) {
    const auto number = levelNumber(sceneName);
    if (!number) throw ContentError("\"" + sceneName + "\" is not the name of a level scene");
    return build(read(*number));
}

// Matches by position alone. With built-in units at (2, 5) and (4, 5) and solution units at (4, 5)
// and (6, 5), the result is the built-in (2, 5), then the solution's (4, 5) and (6, 5): one unit
// to a position.
std::vector<LevelScene::Unit> LevelScene::Level::solved() const {
    std::vector<Unit> board;
    for (const Unit& built : units) {
        bool set = false;
        for (const Unit& u : solution) set = set || (u.x == built.x && u.y == built.y);
        if (!set) board.push_back(built);
    }
    board.insert(board.end(), solution.begin(), solution.end());
    return board;
}

TemplatePtr LevelScene::build(const Level& level) {
    return build(level, level.units);
}

// Only the units come from `units`; board, palette, title, hints and tutorial are still the
// level's. The furniture must go in first, because furnish and addTitle look for its nodes and
// throw when they are missing.
TemplatePtr LevelScene::build(const Level& level, const std::vector<Unit>& units) {
    auto scene = std::make_shared<Template>();
    scene->path = "Level_" + std::to_string(level.number);
    for (const std::string& path : furniture())
        appendTemplate(*scene, *content_.loadTemplate(path), -1);
    LevelFurniture::furnish(*scene, level.number, level.palette);
    addBoard(*scene, level);
    addTitle(*scene, level);
    HintBoard::add(*scene, level, content_);
    for (const Unit& u : units) addUnit(*scene, u);
    TutorialBuilder::add(*scene, level.tutorial, content_);
    return scene;
}

// Every board cell is numbered in reading order; obstacles, generator and collector stand on
// theirs.
void LevelScene::addBoard(Template& scene, const Level& level) {
    const TemplatePtr cell = content_.loadTemplate("Prefabs/GridCell");
    // The templates are loaded once, before the loop, and appended for each cell that needs them.
    const std::map<char, TemplatePtr> standing{{'#', content_.loadTemplate("Prefabs/Block")},
                                               {'G', content_.loadTemplate("Prefabs/Generator")},
                                               {'C', content_.loadTemplate("Prefabs/Collector")}};
    int count = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const char c =
                level.board[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            // Gaps do not use up a number: in a row starting ". .", the cells become "GridCell
            // (1)" and "GridCell (2)".
            if (c == ' ') continue;
            // Turns row and column into a position: row 0, column 0 is (1, 11) and row 8, column 6
            // is (7, 3), the reverse of boardAt.
            const Vec3 position{static_cast<float>(column + 1), static_cast<float>(kTop - row), 0};
            const int node = appendTemplate(scene, *cell, -1, position, 0);
            scene.nodes[static_cast<std::size_t>(node)].name =
                "GridCell (" + std::to_string(++count) + ")";
            // A plain '.' has no entry and gets the cell alone. The others are appended at the
            // root beside their cell, not under it.
            if (auto it = standing.find(c); it != standing.end())
                appendTemplate(scene, *it->second, -1, position, 0);
        }
}

// The level's title under the level label; a level without one shows just its number.
void LevelScene::addTitle(Template& scene, const Level& level) {
    if (!level.title) return;
    const int node = findNode(scene, "LevelLabel/LevelTitle");
    if (node < 0) throw ContentError("Prefabs/LevelLabel: no child \"LevelTitle\"");
    setField(scene, node, "TextLabel", "text", *level.title);
}

// The unit as its own messages would leave it (SetCounter, ReversePolarity, a placed swap
// point), written into the scene so that it starts that way.
void LevelScene::addUnit(Template& scene, const Unit& unit) {
    // The kind must be a known one, as templateOf gives null otherwise; parse has checked this for
    // units read from a file.
    const TemplatePtr from = content_.loadTemplate(templateOf(unit.kind));
    const Vec3 position{static_cast<float>(unit.x), static_cast<float>(unit.y), 0};
    const int root = appendTemplate(scene, *from, -1, position, static_cast<float>(unit.facing));
    // The kind doubles as the name of the unit's component. The number goes into that component,
    // into CounterInt and, in dressUnit, into the label's text, and the three must agree.
    setField(scene, root, unit.kind, "counter", unit.number);
    setField(scene, root, "CounterInt", "counterInt", unit.number);
    // A red unit keeps what its template says, so kinds without polarity are not asked for an
    // isRed field.
    if (unit.green) setField(scene, root, unit.kind, "isRed", false);
    dressUnit(scene, root, unit, from->path);
}

// The looks of a unit placed at `root`: its number upright, its polarity, its swap points.
void LevelScene::dressUnit(Template& scene, int root, const Unit& unit, const std::string& from) {
    // Paths are searched below `root`, so equally named children of other units are not found. A
    // missing child throws, because the index -1 would otherwise be used on the nodes.
    auto child = [&](const char* path) {
        const int node = findNode(scene, path, root);
        if (node < 0) throw ContentError(from + ": no child \"" + path + "\"");
        return node;
    };
    const float facing = static_cast<float>(unit.facing);
    const int label = child("Counter");
    setField(scene, label, "TextLabel", "text", std::to_string(unit.number));
    // The label keeps the rotation it is created with (LockRotation): it starts upright.
    TemplateNode& counter = scene.nodes[static_cast<std::size_t>(label)];
    // The label is a child and turns with the unit. Turning its offset and its rotation back by
    // the facing cancels that, so the number sits in the same place and reads upright at all four
    // facings.
    const Vec2 offset = rotate(counter.position.xy(), -facing);
    counter.position = {offset.x, offset.y, counter.position.z};
    counter.rotation = -facing;
    // The two children are looked up for a green unit only, so a template without polarity need
    // not have them.
    if (unit.green) {
        scene.nodes[static_cast<std::size_t>(child("Red"))].active = false;
        scene.nodes[static_cast<std::size_t>(child("Green"))].active = true;
    }
    const char* names[] = {"PointOne", "PointTwo"};
    // The first point in the file is PointOne, the second PointTwo. A point not given stays as the
    // template has it. A caller must pass no more than two.
    for (std::size_t i = 0; i < unit.points.size(); ++i) {
        const SwapPoint& p = unit.points[i];
        TemplateNode& point = scene.nodes[static_cast<std::size_t>(child(names[i]))];
        // The file gives board positions, but the node needs an offset in the unit's own turned
        // frame. A Swapper at (3, 5) facing 90 with a point at (5, 5) has the board offset (2, 0);
        // turned by -90 that is (0, -2), which the unit's facing turns back to (2, 0).
        const Vec2 at =
            rotate({static_cast<float>(p.x - unit.x), static_cast<float>(p.y - unit.y)}, -facing);
        point.position = {at.x, at.y, 0};
        point.rotation = -facing;  // upright on the board
        point.active = true;
        const int sign = child((std::string(names[i]) + "/" + names[i] + "Sprite").c_str());
        // The rotations add up along the parents: facing 90, point -90 and sign 180 give 180 on
        // the board, so the angle in the file holds whatever the facing.
        scene.nodes[static_cast<std::size_t>(sign)].rotation = static_cast<float>(p.angle);
        setField(scene, sign, "SpriteRenderer", "sprite",
                 p.arrow ? Swapper::kArrowSprite : Swapper::kDotSprite);
    }
}

}  // namespace cw
