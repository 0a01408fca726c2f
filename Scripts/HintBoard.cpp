/*
 * Extends a level's scene template, before anything is instantiated, with the hint area. The entry
 * point appends the board prefab, points the camera's HintManager at two of its nodes, draws a
 * copy of the level's cells, then adds one node per hint with its unit pieces as children. Nodes
 * are handled by index into the scene's node list, and positions on the copy go through one shared
 * conversion, so cells and pieces line up.
 */
#include "Scripts/HintBoard.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "Scripts/UnitKind.h"
#include "platform/content/Content.h"
#include "platform/content/TemplateAssembly.h"
#include "platform/core/ContentError.h"
#include "platform/core/Registry.h"

namespace cw {

namespace {

// The y of the first row of the level's text; rows count downwards from it, so row 0 lies at y 11
// and row 8 at y 3.
constexpr int kTop = 11;

int nodeAt(const Template& scene, const std::string& path) {
    const int node = findNode(scene, path);
    if (node < 0) throw ContentError(scene.path + ": the hint board has no \"" + path + "\"");
    return node;
}

Vec3 copyOf(int x, int y) {
    return {static_cast<float>(x) + HintBoard::kOffset, static_cast<float>(y), 0};
}

// A plain picture: no collider, so no tap or unit ever meets it.
int addPicture(Template& scene, int parent, const char* name, Vec3 at, const char* sprite,
               const char* colour, int order) {
    TemplateNode node;
    node.name = name;
    node.parent = parent;
    node.position = at;
    const int index = appendNode(scene, std::move(node));
    scene.nodes[static_cast<std::size_t>(index)].components.push_back(
        {Registry::find("SpriteRenderer"), true, {}});
    setField(scene, index, "SpriteRenderer", "sprite", sprite);
    setField(scene, index, "SpriteRenderer", "color", colour);
    setField(scene, index, "SpriteRenderer", "order", order);
    return index;
}

// A kind that unitKindNamed does not know counts as having no polarity.
bool hasPolarity(const std::string& kind) {
    const UnitKind* k = unitKindNamed(kind);
    return k && k->colour == UnitKind::Colour::Polarity;
}

std::string spriteOf(const std::string& kind) {
    std::string name = "unit_" + kind;
    // The prefix is already lower case, so a kind "Arm" gives "unit_arm". The unsigned char
    // parameter matters: tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

void HintBoard::add(Template& scene, const LevelScene::Level& level, Content& content) {
    // Must come first: the "HintBoard/..." paths looked up below exist only once the prefab is in
    // the scene.
    appendTemplate(scene, *content.loadTemplate("Prefabs/HintBoard"), -1);
    const int camera = nodeAt(scene, "Main Camera");
    setField(scene, camera, "HintManager", "HintFX", "HintBoard/HintFX");
    setField(scene, camera, "HintManager", "HintPointsText", "HintBoard/HintPointsText");
    addCopyOfBoard(scene, nodeAt(scene, "HintBoard/Board"), level);
    const TemplatePtr piece = content.loadTemplate("Prefabs/HintPiece");
    const int hints = nodeAt(scene, "HintBoard/Hints");
    for (const LevelScene::Hint& hint : level.hints) addHint(scene, hints, level, hint, *piece);
}

void HintBoard::addCopyOfBoard(Template& scene, int board, const LevelScene::Level& level) {
    static const std::map<char, const char*> standing{
        {'#', "block"}, {'G', "generator"}, {'C', "collector"}};
    for (std::size_t row = 0; row < level.board.size(); ++row)
        for (std::size_t column = 0; column < level.board[row].size(); ++column) {
            const char c = level.board[row][column];
            if (c == ' ') continue;
            // Columns count from 0 but board x from 1: column 0 of row 0 lands at (15, 11), column
            // 6 of row 8 at (21, 3).
            const Vec3 at = copyOf(static_cast<int>(column) + 1, kTop - static_cast<int>(row));
            addPicture(scene, board, "Cell", at, "board_cell", "#ffffff80", 0);
            if (auto it = standing.find(c); it != standing.end())
                addPicture(scene, board, it->second, at, it->second, "#ffffffb0", 1);
        }
}

void HintBoard::addHint(Template& scene, int parent, const LevelScene::Level& level,
                        const LevelScene::Hint& hint, const Template& piece) {
    // The hint stands on its first unit, where the search effect lands.
    Vec3 at = copyOf(4, 7);
    if (!hint.solution.empty()) {
        const LevelScene::Unit& first = level.solution[static_cast<std::size_t>(hint.solution[0])];
        at = copyOf(first.x, first.y);
    }
    TemplateNode node;
    node.name = hint.name;
    node.tag = "Hint";
    node.parent = parent;
    node.position = at;
    const int root = appendNode(scene, std::move(node));
    for (int index : hint.solution) {
        const LevelScene::Unit& unit = level.solution[static_cast<std::size_t>(index)];
        const Vec3 place = copyOf(unit.x, unit.y);
        // Places are relative to the hint's node: with the first unit at (3, 7), one at (5, 6)
        // gets (2, -1), and the first itself (0, 0).
        const int p = appendTemplate(scene, piece, root, {place.x - at.x, place.y - at.y, 0},
                                     static_cast<float>(unit.facing));
        TemplateNode& shown = scene.nodes[static_cast<std::size_t>(p)];
        shown.name = unit.kind;
        // Stays hidden until HintManager::reveal activates the hint's children.
        shown.active = false;
        setField(scene, p, "SpriteRenderer", "sprite", spriteOf(unit.kind));
        LevelScene::dressUnit(scene, p, unit, piece.path);
        if (!hasPolarity(unit.kind))
            scene.nodes[static_cast<std::size_t>(findNode(scene, "Red", p))].active = false;
    }
}

}  // namespace cw
