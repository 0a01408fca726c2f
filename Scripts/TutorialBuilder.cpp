/*
 * Turns the "tutorial" part of a level file into nodes of the level scene in two stages. parse
 * reads the JSON through a Reader, checks it against the lessons table and the board, and yields a
 * plain Tutorial value. add then appends the lesson's template and its overlays to the scene and
 * wires them up by node index and path. It repeats none of the checks, so it has to be given what
 * parse returned, and only after the board's nodes exist.
 */
#include "Scripts/TutorialBuilder.h"

#include <map>

#include "Scripts/LevelFileReader.h"
#include "platform/content/Content.h"
#include "platform/content/TemplateAssembly.h"
#include "platform/core/ContentError.h"
#include "platform/core/Type.h"

namespace cw {

namespace {

using nlohmann::json;

struct Lesson {
    int areas;     // trigger areas, as many as its template has colliders
    int overlays;  // tut1 … tutN
    bool tagged;   // the game manager's fade starts it: tag "Tutorial"
};

// Both stages use this table: parse demands exactly these counts and add takes the root's name
// from it. The entry {2, 9, true} means that Tutorial_2 must list two areas and nine overlays. A
// new lesson needs an entry here and a template of the same name under "Prefabs/".
const std::map<std::string, Lesson, std::less<>>& lessons() {
    static const std::map<std::string, Lesson, std::less<>> kinds{{"Tutorial_1", {1, 3, true}},
                                                                  {"Tutorial_2", {2, 9, true}},
                                                                  {"Tutorial_3", {3, 9, true}},
                                                                  {"Tut_Level3", {0, 1, false}}};
    return kinds;
}

constexpr std::size_t kMaxLines = 3;
constexpr std::size_t kMaxLineLength = 34;  // what fits across a phone at the overlay's size
constexpr float kLineHeight = 0.42f;        // between the lines of a sentence
constexpr float kPanelMargin = 0.36f;       // above and below the lines

// The angle an arrow points in when it comes from that side of its target.
const std::map<std::string, float, std::less<>>& sides() {
    static const std::map<std::string, float, std::less<>> angles{
        {"above", 270.f}, {"below", 90.f}, {"left", 0.f}, {"right", 180.f}};
    return angles;
}

// The level file's reader, with the tutorial's own values: texts that say something, points
// of the world and board positions that have a cell.
class Reader : public LevelFileReader {
public:
    // The board is kept by reference, so it must outlive the reader; parse keeps its reader local
    // for the length of one call.
    Reader(std::string file, const std::vector<std::string>& board)
        : LevelFileReader(std::move(file)), board_(board) {}

    // A missing key counts as an empty list. The empty array is static because the result is a
    // reference and must stay valid after the return.
    const json& list(const json& owner, const char* key, const std::string& place) const {
        static const json kNone = json::array();
        if (!owner.contains(key)) return kNone;
        return array(owner[key], place + "/" + key);
    }
    std::string saying(const json& v, const std::string& place) const {
        if (!v.is_string() || v.get<std::string>().empty()) fail(place, "expected a text");
        return v.get<std::string>();
    }
    Vec2 worldPoint(const json& v, const std::string& place) const {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(place, "expected [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    // A board position { "x": …, "y": … } that has a board cell.
    Vec2 position(const json& v, const std::string& place) const {
        object(v, place, {"x", "y"});
        const int x = integer(v, "x", place, 1, 7), y = integer(v, "y", place, 3, 11);
        // Rows run from the top, y 11 first, and columns from x 1, so (3, 9) reads row 2, column
        // 2. The bounds given above keep the indices within nine rows of seven characters, which
        // the board must therefore have.
        if (board_[static_cast<std::size_t>(11 - y)][static_cast<std::size_t>(x - 1)] == ' ')
            fail(place, "no board cell at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    // A space in the board means no cell; the count is also the highest number a "GridCell (n)"
    // name may carry in parse.
    int boardCells() const {
        int n = 0;
        for (const std::string& row : board_)
            for (char c : row) n += c != ' ';
        return n;
    }

private:
    std::string file_;
    const std::vector<std::string>& board_;
};

std::vector<std::string> lines(const Reader& r, const std::string& text, const std::string& place) {
    std::vector<std::string> out;
    // Splits at each newline. "ab\ncd" gives "ab" from 0 to 2, then "cd" from 3 to 5, and start
    // becomes 6, past the size, which ends the loop. Because start may equal the size, a trailing
    // newline yields one more, empty line, and that line counts towards the limit.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out.push_back(text.substr(start, end - start));
        if (out.back().size() > kMaxLineLength)
            r.fail(place, "a line longer than " + std::to_string(kMaxLineLength) + " characters");
        start = end + 1;
    }
    if (out.size() > kMaxLines) r.fail(place, "more than 3 lines");
    return out;
}

TutorialBuilder::Overlay readOverlay(const Reader& r, const json& v, const std::string& place) {
    r.object(v, place, {"text", "at", "point", "from"});
    TutorialBuilder::Overlay o;
    if (!v.contains("text")) r.fail(place, "missing \"text\"");
    o.lines = lines(r, r.saying(v["text"], place + "/text"), place + "/text");
    if (!v.contains("at")) r.fail(place, "missing \"at\"");
    o.at = r.worldPoint(v["at"], place + "/at");
    // A string names an object to follow and anything else must be a board position, so at most
    // one of target and point is set. With neither, pointer() is false and the overlay gets no
    // arrow.
    if (v.contains("point")) {
        if (v["point"].is_string())
            o.target = r.saying(v["point"], place + "/point");
        else
            o.point = r.position(v["point"], place + "/point");
    }
    // The file says where the arrow comes from, while the overlay stores where it points: "left"
    // becomes 0, pointing right. Without "from" the default of 270 stays, the same as "above".
    if (v.contains("from")) {
        const std::string side = r.saying(v["from"], place + "/from");
        const auto it = sides().find(side);
        if (it == sides().end())
            r.fail(place + "/from", "expected \"above\", \"below\", \"left\" or \"right\"");
        o.angle = it->second;
    }
    return o;
}

// Appends a template and renames its top node, so that later lookups and paths can use the new
// name. The result is an index into scene.nodes, which callers use for further edits.
int appendChild(Template& scene, const TemplatePtr& from, int parent, Vec3 at,
                const std::string& name) {
    const int node = appendTemplate(scene, *from, parent, at, 0);
    scene.nodes[static_cast<std::size_t>(node)].name = name;
    return node;
}

void addOverlay(Template& scene, int root, const TutorialBuilder::Overlay& o, int number,
                Content& content) {
    const std::string name = "tut" + std::to_string(number);
    const int node = appendChild(scene, content.loadTemplate("Prefabs/TutorialOverlay"), root,
                                 {o.at.x, o.at.y, 0}, name);
    // Overlays start hidden; the lesson's component activates them when their turn comes.
    scene.nodes[static_cast<std::size_t>(node)].active = false;
    // The panel grows with the text: two lines give 2 × 0.42 + 0.36 = 1.2.
    const float height = static_cast<float>(o.lines.size()) * kLineHeight + kPanelMargin;
    scene.nodes[static_cast<std::size_t>(findNode(scene, "Panel", node))].scale = {1, height, 1};
    const TemplatePtr line = content.loadTemplate("Prefabs/TutorialLine");
    for (std::size_t i = 0; i < o.lines.size(); ++i) {
        // Centres the lines on the overlay with the first on top: three lines lie at 0.42, 0 and
        // -0.42, two at 0.21 and -0.21.
        const float y =
            (static_cast<float>(o.lines.size() - 1) / 2 - static_cast<float>(i)) * kLineHeight;
        const int label = appendChild(scene, line, node, {0, y, 0}, "Line" + std::to_string(i + 1));
        setField(scene, label, "TextLabel", "text", o.lines[i]);
    }
    const int pointer = findNode(scene, "Pointer", node);
    // The template brings its own arrow, so an overlay that points at nothing must switch it off.
    if (!o.pointer()) {
        scene.nodes[static_cast<std::size_t>(pointer)].active = false;
        return;
    }
    // An empty target is written too, since TutorialPointer falls back to the point only when
    // target is empty.
    setField(scene, pointer, "TutorialPointer", "target", o.target);
    if (o.point) setField(scene, pointer, "TutorialPointer", "point", json{o.point->x, o.point->y});
    setField(scene, pointer, "TutorialPointer", "angle", o.angle);
}

}  // namespace

std::optional<TutorialBuilder::Tutorial> TutorialBuilder::parse(
    const json& level, const std::string& file, const std::vector<std::string>& board) {
    if (!level.contains("tutorial") || level["tutorial"].is_null()) return std::nullopt;
    const Reader r(file, board);
    const std::string place = "/tutorial";
    const json& v = level["tutorial"];
    r.object(v, place, {"kind", "areas", "cellsOff", "overlays"});
    Tutorial t;
    if (!v.contains("kind")) r.fail(place, "missing \"kind\"");
    t.kind = r.saying(v["kind"], place + "/kind");
    const auto lesson = lessons().find(t.kind);
    if (lesson == lessons().end()) r.fail(place + "/kind", "unknown tutorial \"" + t.kind + "\"");
    const json& areas = r.list(v, "areas", place);
    for (std::size_t i = 0; i < areas.size(); ++i)
        t.areas.push_back(r.position(areas[i], place + "/areas/" + std::to_string(i)));
    // The count must match exactly. Leaving out "areas" counts as zero, which suits Tut_Level3 but
    // fails for the other lessons.
    if (static_cast<int>(t.areas.size()) != lesson->second.areas)
        r.fail(place + "/areas",
               t.kind + " has " + std::to_string(lesson->second.areas) + " trigger areas");
    const json& cells = r.list(v, "cellsOff", place);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string here = place + "/cellsOff/" + std::to_string(i);
        const std::string name = r.saying(cells[i], here);
        bool found = false;
        // Compares with every name the board can have: with 40 cells, "GridCell (40)" passes while
        // "GridCell (0)" and "GridCell (41)" fail. Naming a cell twice is accepted and merely
        // disables it twice.
        for (int k = 1; k <= r.boardCells(); ++k)
            found = found || name == "GridCell (" + std::to_string(k) + ")";
        if (!found) r.fail(here, "the board has no \"" + name + "\"");
        t.cellsOff.push_back(name);
    }
    const json& overlays = r.list(v, "overlays", place);
    for (std::size_t i = 0; i < overlays.size(); ++i)
        t.overlays.push_back(readOverlay(r, overlays[i], place + "/overlays/" + std::to_string(i)));
    if (static_cast<int>(t.overlays.size()) != lesson->second.overlays)
        r.fail(place + "/overlays",
               t.kind + " shows " + std::to_string(lesson->second.overlays) + " overlays");
    return t;
}

void TutorialBuilder::add(Template& scene, const std::optional<Tutorial>& tutorial,
                          Content& content) {
    if (!tutorial) return;
    // The lookup is dereferenced without a test because parse has already rejected unknown kinds.
    const Lesson& lesson = lessons().find(tutorial->kind)->second;
    const int root = appendChild(scene, content.loadTemplate("Prefabs/" + tutorial->kind), -1,
                                 {0, 0, 0}, lesson.tagged ? "Tutorial" : tutorial->kind);
    TemplateNode& node = scene.nodes[static_cast<std::size_t>(root)];
    // Copied before the overlays are appended, as growing the node list may invalidate the
    // reference.
    const std::string rootName = node.name;
    // The i-th area moves the i-th BoxCollider of the template, so the order in the file decides
    // which index a lesson finds it under.
    for (std::size_t i = 0; i < tutorial->areas.size(); ++i)
        setField(scene, root, "BoxCollider", i, "offset",
                 json{tutorial->areas[i].x, tutorial->areas[i].y});
    for (std::size_t i = 0; i < tutorial->overlays.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        addOverlay(scene, root, tutorial->overlays[i], number, content);
        // Overlay fields count from 1 and are filled with a path, so the first one of a tagged
        // lesson gets "Tutorial/tut1" in its field tut1.
        setField(scene, root, tutorial->kind, "tut" + std::to_string(number),
                 rootName + "/tut" + std::to_string(number));
    }
    // Only the BoxCollider of a named cell is turned off; its node and other components stay as
    // they were.
    for (const std::string& name : tutorial->cellsOff)
        for (TemplateComponent& c :
             scene.nodes[static_cast<std::size_t>(findNode(scene, name))].components)
            if (c.type->name == "BoxCollider") c.enabled = false;
}

}  // namespace cw
