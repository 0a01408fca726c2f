/*
 * Builds the template of the level selection screen: one button for each numbered level, then
 * buttons for the player's own levels. A table read from JSON gives the button grid and the
 * opening rules, and opening() turns these into the conditions stored on each button. The level
 * files are read here as well, for titles and reference figures. A fault in the table or the
 * prefabs stops the build, while a fault in one level file costs only that level its working
 * button.
 */
#include "Scripts/LevelSelection.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "Scripts/GameManager.h"
#include "Scripts/LevelEditor.h"
#include "Scripts/LevelPartsManager.h"
#include "Scripts/LevelScene.h"
#include "platform/content/Content.h"
#include "platform/content/TemplateAssembly.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerFolder.h"

namespace cw {

namespace {

using nlohmann::json;
constexpr int kPerPart = LevelPartsManager::kLevelsPerPart;

[[noreturn]] void fail(const std::string& file, const std::string& place, const std::string& why) {
    throw ContentError(file + ": " + place + ": " + why);
}

int wholeNumber(const json& v, const std::string& file, const std::string& place, int least,
                int most) {
    // A number written as 3.0 is a floating-point value in JSON and fails. The limits are tested
    // on the wide type, before the value is narrowed to int.
    if (!v.is_number_integer() || v.get<long long>() < least || v.get<long long>() > most)
        fail(file, place,
             "expected a whole number from " + std::to_string(least) + " to " +
                 std::to_string(most));
    return v.get<int>();
}

std::vector<float> places(const json& data, const char* key, std::size_t count,
                          const std::string& file) {
    const std::string place = std::string("/") + key;
    // The count must match exactly, because the positions are later indexed with % 4 and / 4 and
    // no further check.
    if (!data.contains(key) || !data[key].is_array() || data[key].size() != count)
        fail(file, place, "expected " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const json& v : data[key]) {
        if (!v.is_number()) fail(file, place, "expected " + std::to_string(count) + " numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

}  // namespace

LevelSelection::Table LevelSelection::parse(const json& data, const std::string& file) {
    if (!data.is_object()) fail(file, "", "expected an object");
    // Unknown fields are refused, so a misspelt "ahead" is reported instead of silently leaving
    // the default in force.
    for (const auto& [key, value] : data.items())
        if (key != "ahead" && key != "parts" && key != "columns" && key != "rows")
            fail(file, "/" + key, "unknown field \"" + key + "\"");
    Table t;
    if (data.contains("ahead")) t.ahead = wholeNumber(data["ahead"], file, "/ahead", 1, kPerPart);
    // A missing "parts" becomes a null value, which fails the array test below with the same
    // message as a wrong one.
    const json& parts = data.contains("parts") ? data["parts"] : json();
    if (!parts.is_array() || parts.size() != LevelPartsManager::kParts)
        fail(file, "/parts", "expected the four parts");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string place = "/parts/" + std::to_string(i);
        const json& p = parts[i];
        // Exactly one field is allowed, so an entry with both "count" and "after" fails and the
        // choice below is never ambiguous.
        if (!p.is_object() || p.size() != 1 || !(p.contains("count") || p.contains("after")))
            fail(file, place, "expected { \"count\": N } or { \"after\": LEVEL }");
        Part part;
        part.afterLevel = p.contains("after");
        // "after" names a level, 1 to 96. "count" is a number of solved levels, from 0 to 72,
        // which is three whole parts.
        part.value = part.afterLevel
                         ? wholeNumber(p["after"], file, place + "/after", 1, kPerPart * 4)
                         : wholeNumber(p["count"], file, place + "/count", 0, kPerPart * 3);
        t.parts.push_back(part);
    }
    t.columns = places(data, "columns", 4, file);
    // 24 buttons in 4 columns make 6 rows.
    t.rows = places(data, "rows", kPerPart / 4, file);
    return t;
}

// Sets one of the two conditions and leaves the other at its default. `level` must lie in 1 to 96,
// or the part index leaves the table.
LevelSelection::Opening LevelSelection::opening(const Table& table, int level) {
    const int partIndex = (level - 1) / kPerPart;
    const int k = (level - 1) % kPerPart;  // place within its part
    const Part& part = table.parts[static_cast<std::size_t>(partIndex)];
    Opening o;
    // The first `ahead` levels of the part need only the part's count, and each later one needs
    // one more. With count 20 and ahead 3 in part 2, levels 25 to 27 need 20 solved levels, level
    // 28 needs 21 and level 29 needs 22.
    if (!part.afterLevel)
        o.LevelsToOpen = part.value + std::max(0, k - table.ahead + 1);
    else
        o.MustBeSolvedLevel = k < table.ahead ? part.value : level - table.ahead;
    return o;
}

TemplatePtr LevelSelection::build() {
    const Table table = parse(content_.readJson(kTable), std::string(kTable) + ".json");
    auto scene = std::make_shared<Template>();
    scene->path = "LevelPartsManager";
    appendTemplate(*scene, *content_.loadTemplate("Prefabs/LevelSelection"), -1);
    const TemplatePtr button = content_.loadTemplate("Prefabs/LevelButton");
    // These buttons come before the player's own: addButton throws when the button template lacks
    // its two labels, so addMyLevels can use them without checking again.
    for (int level = 1; level <= kPerPart * LevelPartsManager::kParts; ++level)
        addButton(*scene, table, *button, level);
    addMyLevels(*scene, table, *button);
    return scene;
}

void LevelSelection::addMyLevels(Template& scene, const Table& table, const Template& button) {
    const int group = findNode(scene, "LevelPartsManager/LevelsPart_Mine");
    if (group < 0) throw ContentError("Prefabs/LevelSelection: no group of my levels");
    // Without a player folder the page simply gets no level buttons. The group is looked up before
    // this, so a faulty prefab shows up either way.
    if (!folder_ || folder_->path.empty()) return;
    // The first place of the page is the "New level" button's.
    int place = 1;
    // Numbers may have gaps, but places do not: if only levels 2 and 5 exist, they take places 1
    // and 2. With place 0 reserved, at most 23 levels are listed, the lowest numbers first.
    for (int n = 1; n <= LevelEditor::kMostLevels && place < kPerPart; ++n) {
        if (!std::filesystem::exists(LevelEditor::levelPath(folder_->path, n))) continue;
        std::optional<LevelScene::Level> file;
        try {
            file = LevelEditor::readMyLevel(*folder_, n);
        } catch (const ContentError& e) {
            Log::write(e.what());  // a broken file is not listed, so no tap leads nowhere
            continue;
        }
        const Vec3 at{table.columns[static_cast<std::size_t>(place % 4)],
                      table.rows[static_cast<std::size_t>(place / 4)], 0};
        // Counted only after the file has been read, so a broken level leaves no hole in the grid.
        ++place;
        const int node = appendTemplate(scene, button, group, at, 0);
        scene.nodes[static_cast<std::size_t>(node)].name = "MyLevelButton_" + std::to_string(n);
        setField(scene, findNode(scene, "LevelCounter", node), "TextLabel", "text",
                 std::to_string(n));
        setField(scene, findNode(scene, "LevelTitle", node), "TextLabel", "text",
                 file->title.value_or("my level"));
        // The label shows the plain n, while the button carries n raised by kMyLevelBase.
        setField(scene, node, "LevelButton", "Counter", LevelEditor::kMyLevelBase + n);
    }
}

void LevelSelection::addButton(Template& scene, const Table& table, const Template& button,
                               int level) {
    const int partIndex = (level - 1) / kPerPart;
    // Level 30 gives part index 1 and k = 5, so it stands in LevelsPart_2 at column 1, row 1, both
    // counted from 0.
    const int k = (level - 1) % kPerPart;
    const int group =
        findNode(scene, "LevelPartsManager/LevelsPart_" + std::to_string(partIndex + 1));
    if (group < 0)
        throw ContentError("Prefabs/LevelSelection: no group of part " +
                           std::to_string(partIndex + 1));
    const Vec3 at{table.columns[static_cast<std::size_t>(k % 4)],
                  table.rows[static_cast<std::size_t>(k / 4)], 0};
    const int node = appendTemplate(scene, button, group, at, 0);
    const std::string name = "LevelButton_" + std::to_string(level);
    scene.nodes[static_cast<std::size_t>(node)].name = name;
    const int number = findNode(scene, "LevelCounter", node);
    const int title = findNode(scene, "LevelTitle", node);
    if (number < 0 || title < 0)
        throw ContentError("Prefabs/LevelButton: needs the children LevelCounter and LevelTitle");
    setField(scene, number, "TextLabel", "text", std::to_string(level));

    std::optional<LevelScene::Level> file;
    try {
        file = LevelScene(content_).read(level);
    } catch (const ContentError& e) {
        // Not made yet, or broken: the button stays locked, so no tap leads nowhere.
        if (std::filesystem::exists(content_.root() / "Levels" /
                                    (GameManager::levelScene(level) + ".json")))
            Log::write(e.what());
    }
    if (!file) {
        auto& components = scene.nodes[static_cast<std::size_t>(node)].components;
        // Removes the behaviour but keeps the node and its labels, so the place in the grid still
        // shows the number. The return below matters, as the later fields belong to the removed
        // component.
        std::erase_if(components,
                      [](const TemplateComponent& c) { return c.type->name == "LevelButton"; });
        setField(scene, title, "TextLabel", "text", "coming soon");
        return;
    }
    const Opening o = opening(table, level);
    setField(scene, node, "LevelButton", "Counter", level);
    setField(scene, node, "LevelButton", "LevelsToOpen", o.LevelsToOpen);
    setField(scene, node, "LevelButton", "MustBeSolvedLevel", o.MustBeSolvedLevel);
    if (file->title) setField(scene, title, "TextLabel", "text", *file->title);
    // Without reference figures the two fields keep the values of the button template.
    if (file->reference) {
        setField(scene, node, "LevelButton", "ReferenceCycles", file->reference->cycles);
        setField(scene, node, "LevelButton", "ReferenceUnits", file->reference->units);
    }
}

}  // namespace cw
