/*
 * Runs the level editor as one scene that is loaded again after each change to the level or the
 * mode: a tap alters the draft, keep saves it and loads the scene, and buildScene and start read
 * it back. Draft, mode, tool and a pending notice therefore travel through the store and not
 * through members. While designing, a tap goes to a button, a palette icon or the board; while
 * testing, press answers only Edit and noteSolution watches for the solving run. saveLevel writes
 * a solved draft to the player's folder, from which readMyLevel and buildMyLevel make a playable
 * scene.
 */
#include "Scripts/LevelEditor.h"

#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "Scripts/BoardRecord.h"
#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/GameManager.h"
#include "Scripts/Gesture.h"
#include "Scripts/Layer.h"
#include "Scripts/MachineClipboard.h"
#include "Scripts/MachineCode.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/ProgressBar.h"
#include "Scripts/SaveLoad.h"
#include "Scripts/ScreenMessage.h"
#include "platform/content/Content.h"
#include "platform/content/TemplateAssembly.h"
#include "platform/core/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Clipboard.h"
#include "platform/input/Input.h"
#include "platform/render/Render.h"
#include "platform/store/PlayerFolder.h"
#include "platform/store/Store.h"

namespace cw {

namespace {

constexpr const char* kModeKey = "EditorMode";      // "test" while testing
constexpr const char* kToolKey = "EditorTool";      // the paint tool's board character
constexpr const char* kNoticeKey = "EditorNotice";  // a line to say once the scene is back

struct Tool {
    const char* button;
    char paint;
};
constexpr std::array<Tool, 5> kTools{{{"Paint_cell", '.'},
                                      {"Paint_hole", ' '},
                                      {"Paint_obstacle", '#'},
                                      {"Paint_generator", 'G'},
                                      {"Paint_collector", 'C'}}};

// The camera object's editing and playing parts: on while testing, off while designing.
void enablePlayParts(GameObject& camera, bool on) {
    // A part the camera lacks is skipped. With MachineClipboard off while designing, Ctrl+C and
    // Ctrl+V are left to levelCodeKeys.
    for (Component* part : std::initializer_list<Component*>{
             camera.getComponent<Drop>(), camera.getComponent<Drag>(),
             camera.getComponent<PlayMenu>(), camera.getComponent<MachineClipboard>()})
        if (part) part->setEnabled(on);
}

void show(World& world, const char* name, bool active) {
    if (GameObject* o = world.findByName(name)) o->setActive(active);
}

char toolOf(Store& store) {
    const std::string tool = store.getString(kToolKey, ".");
    return tool.size() == 1 ? tool[0] : '.';
}

}  // namespace

std::filesystem::path LevelEditor::levelPath(const std::filesystem::path& folder, int number) {
    return folder / "MyLevels" / ("Level_" + std::to_string(number) + ".json");
}

void LevelEditor::declare(TypeBuilder<LevelEditor>&) {}

TemplatePtr LevelEditor::buildScene(Content& content, Store& store) {
    const LevelDraft draft = LevelDraft::load(store);
    // A copy, so that the editor bar and the path go into this scene and not into the template
    // that build returned.
    auto scene = std::make_shared<Template>(
        *LevelScene(content).build(draft.level(LevelDraft::kNumber), {}));
    appendTemplate(*scene, *content.loadTemplate("Prefabs/EditorBar"), -1);
    scene->path = kSceneName;
    return scene;
}

void LevelEditor::showChild(const char* name, bool active) {
    if (Transform* child = transform().find(name)) child->gameObject().setActive(active);
}

std::optional<int> LevelEditor::myLevelNumber(std::string_view sceneName) {
    constexpr std::string_view prefix = "My";
    if (!sceneName.starts_with(prefix)) return std::nullopt;
    return LevelScene::levelNumber(sceneName.substr(prefix.size()));
}

LevelScene::Level LevelEditor::readMyLevel(const PlayerFolder& folder, int number) {
    const std::filesystem::path file = levelPath(folder.path, number);
    std::ifstream in(file);
    // An empty folder path is refused even if the file opens, since levelPath would then give a
    // relative path, looked up in the working directory.
    if (folder.path.empty() || !in) throw ContentError("cannot read " + file.string());
    nlohmann::json data;
    try {
        // The last two arguments make the parser throw on bad text and ignore comments. Files
        // written by saveLevel begin with a comment line, so they could not be read without the
        // latter.
        data = nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
    return LevelScene::parse(data, file.string());
}

TemplatePtr LevelEditor::buildMyLevel(Content& content, const PlayerFolder& folder, int number) {
    LevelScene::Level level = readMyLevel(folder, number);
    level.number = kMyLevelBase + number;
    auto scene = std::make_shared<Template>(*LevelScene(content).build(level));
    scene->path = "MyLevel_" + std::to_string(number);
    setField(*scene, findNode(*scene, "Main Camera"), "SaveLoad", "LevelName",
             "My level " + std::to_string(number));
    return scene;
}

// Any stored mode but "test", a missing one included, means designing.
bool LevelEditor::testing() {
    return world().get<Store>().getString(kModeKey, "") == "test";
}

// design calls this again when the tool changes, so it must bear a second run in the same scene.
// Reading the draft anew loses nothing then, because each change to draft_ is saved as it is made.
void LevelEditor::start() {
    World& w = world();
    if (const std::string notice = w.get<Store>().getString(kNoticeKey, ""); !notice.empty()) {
        w.get<Store>().remove(kNoticeKey);
        ScreenMessage::say(w, notice);
    }
    draft_ = LevelDraft::load(w.get<Store>());
    const bool test = testing();
    GameObject* camera = w.findWithTag("MainCamera");
    if (camera) {
        enablePlayParts(*camera, test);
        // A test starts from the machine of the last one, as a level starts from its saved board.
        if (auto* saveLoad = camera->getComponent<SaveLoad>(); saveLoad && test)
            saveLoad->LoadLevel();
    }
    show(w, "PlayMenu", test);
    // A level in the making has no hints to buy; Edit takes the hint button's place.
    show(w, "HintMenu_button", false);
    showChild("EditorBar", !test);
    showChild("Edit_button", test);
    if (GameObject* label = w.findByName("LevelLabel"))
        if (auto* text = label->getComponent<TextLabel>())
            text->text = test ? "Editor: test" : "Editor";
    const char tool = toolOf(w.get<Store>());
    for (const Tool& t : kTools)
        if (t.paint == tool)
            if (GameObject* button = w.findByName(t.button))
                if (GameObject* mark = w.findByName("Tool_highlight"))
                    mark->transform().setPosition(button->transform().position());
}

void LevelEditor::update() {
    if (GameManager::isGameOnPause || GameManager::_onFade) return;
    if (testing())
        noteSolution();
    else
        levelCodeKeys();
    if (world().get<Input>().pointer.pressed) press();
}

// Designing, Ctrl+C and Ctrl+V carry the level itself; testing, they carry machines.
void LevelEditor::levelCodeKeys() {
    const Input& input = world().get<Input>();
    Clipboard& clipboard = world().get<Clipboard>();
    if (input.pressed("ctrl+c")) {
        clipboard.setText(draft_.code());
        ScreenMessage::say(world(), "Level copied");
    }
    if (input.pressed("ctrl+v")) importLevel(clipboard.text());
}

void LevelEditor::importLevel(const std::string& text) {
    // The code is read in full before anything is changed, so a refused paste leaves the draft and
    // the saved test board as they were.
    auto imported = LevelDraft::fromCode(text);
    if (const auto* why = std::get_if<std::string>(&imported)) {
        ScreenMessage::say(world(), "Not pasted: " + *why);
        return;
    }
    const LevelDraft::Imported& level = std::get<LevelDraft::Imported>(imported);
    // The machine that came with it stands ready for the first test, unproved.
    Store& store = world().get<Store>();
    // All positions are cleared first; units left from the last test would otherwise stand among
    // those of the pasted machine.
    for (int x = BoardRecord::kMinX; x <= BoardRecord::kMaxX; ++x)
        for (int y = BoardRecord::kMinY; y <= BoardRecord::kMaxY; ++y)
            store.remove(BoardRecord::key(LevelDraft::kNumber, x, y));
    for (const MachineCode::Part& part : level.machine)
        store.setString(BoardRecord::key(LevelDraft::kNumber, part.x, part.y),
                        MachineCode::record(part.piece));
    // Stored and not said at once, because keep loads the scene again and start says it there.
    store.setString(kNoticeKey, level.machine.empty()
                                    ? "Level pasted"
                                    : "Level pasted: Test to run the machine that came with it");
    keep(level.draft);
}

// A button takes the tap first, then a palette icon, then the board, so a tap on one of the first
// two does not also paint the position beneath it.
void LevelEditor::press() {
    const Vec2 at = Gesture::pointerInWorld(world());
    Collider* hit = Gesture::query(world(), at, mask({Layer::Button}));
    const std::string button = hit ? hit->gameObject().name() : "";
    if (testing()) {
        if (button == "Edit_button") edit();
        return;
    }
    if (!button.empty()) return design(button);
    if (raiseAllowanceAt(at)) return;
    // Positions have their centres on whole world coordinates, so rounding finds the one tapped:
    // (2.4, 6.7) paints (2, 7). A tap beside the board gets here too and is refused by
    // LevelDraft::paint.
    paint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
}

void LevelEditor::design(const std::string& button) {
    Store& store = world().get<Store>();
    for (const Tool& t : kTools)
        if (button == t.button) {
            store.setString(kToolKey, std::string(1, t.paint));
            start();  // moves the highlight
            return;
        }
    if (button == "Test_button") test();
    if (button == "Save_button") saveLevel();
}

void LevelEditor::paint(int x, int y) {
    // LevelDraft::paint also returns true when the position already held that character. Comparing
    // the boards spares a scene load and keeps the test unit standing there.
    const std::string before = draft_.board;
    if (!draft_.paint(x, y, toolOf(world().get<Store>())) || draft_.board == before) return;
    // A test unit standing where the board changed would stand on nothing.
    world().get<Store>().remove(BoardRecord::key(LevelDraft::kNumber, x, y));
    keep(draft_);
}

bool LevelEditor::raiseAllowanceAt(Vec2 at) {
    for (const UnitKind& kind : kUnitKinds) {
        GameObject* icon = world().findByName(std::string(kind.icon));
        if (!icon) continue;
        // A tap counts within half a unit of the icon's centre each way. The collider would not
        // do: LevelFurniture::furnish switches it off for a kind with allowance 0, which must
        // still be raised from here.
        const Vec2 d = icon->transform().position().xy() - at;
        if (std::fabs(d.x) > 0.5f || std::fabs(d.y) > 0.5f) continue;
        draft_.raiseAllowance(kind);
        keep(draft_);
        return true;
    }
    return false;
}

// The save has to come before the load, since the new scene is built from the store and knows
// nothing of this component's draft.
void LevelEditor::keep(const LevelDraft& draft) {
    draft.save(world().get<Store>());
    world().loadScene(kSceneName);
}

void LevelEditor::test() {
    if (auto why = draft_.fault()) {
        ScreenMessage::say(world(), "Cannot test: " + *why);
        return;
    }
    world().get<Store>().setString(kModeKey, "test");
    world().loadScene(kSceneName);
}

void LevelEditor::edit() {
    world().get<Store>().setString(kModeKey, "design");
    world().loadScene(kSceneName);
}

// The first run of a test that brings in four cells proves the level: its machine is the
// board saved when the run started.
void LevelEditor::noteSolution() {
    if (solutionNoted_) return;
    const auto bars = world().findAll<ProgressBar>();
    if (bars.empty() || bars.front()->progress < ProgressBar::kCellsToSolve) return;
    // Set before the steps that can fail, so a refused machine is reported once and not on every
    // frame. A further try needs the scene loaded again.
    solutionNoted_ = true;
    GameObject* camera = world().findWithTag("MainCamera");
    auto* saveLoad = camera ? camera->getComponent<SaveLoad>() : nullptr;
    if (!saveLoad) return;
    const auto code = MachineCode::encode(LevelDraft::kNumber, saveLoad->savedMachine());
    if (const auto* refusal = std::get_if<MachineCode::Refusal>(&code)) {
        ScreenMessage::say(world(), "Solved, but the machine cannot be kept: " + refusal->why);
        return;
    }
    draft_.solution = std::get<std::string>(code);
    // Saved directly and not through keep, whose scene load would break off the running test.
    draft_.save(world().get<Store>());
    // A level of one's own earns nothing: no completion button.
    show(world(), "LevelComplete", false);
    ScreenMessage::say(world(), "Solved: Edit, then Save keeps the level with this machine");
}

// Needs a board without fault, a solution, a folder and a free number, in that order. The first
// one lacking is told to the player, and nothing is written.
void LevelEditor::saveLevel() {
    if (auto why = draft_.fault()) return ScreenMessage::say(world(), "Not saved: " + *why);
    if (draft_.solution.empty())
        return ScreenMessage::say(world(), "Not saved: solve the level in a test first");
    const auto* folder = world().find<PlayerFolder>();
    if (!folder || folder->path.empty())
        return ScreenMessage::say(world(), "Not saved: there is no folder for your levels");
    // Finds the lowest free number: with files 1, 2 and 4 present it is 3. With all 23 taken the
    // loop ends at 24, which the check after it turns down.
    int number = 1;
    while (number <= kMostLevels && std::filesystem::exists(levelPath(folder->path, number)))
        ++number;
    if (number > kMostLevels)
        return ScreenMessage::say(
            world(), "Not saved: you have " + std::to_string(kMostLevels) + " levels already");
    const std::filesystem::path file = levelPath(folder->path, number);
    const std::string text = draft_.levelFile(number);
    try {
        // What is written must read back as a level.
        LevelScene::parse(nlohmann::json::parse(text, nullptr, true, true), file.string());
    } catch (const std::exception& e) {
        return ScreenMessage::say(world(), std::string("Not saved: ") + e.what());
    }
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, the file does not open,
    // and the check of the stream below reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file);
    out << text;
    // Closed before the check, because buffered text may be written only now and a failure to do
    // so shows in the stream's state.
    out.close();
    if (!out) return ScreenMessage::say(world(), "Not saved: cannot write " + file.string());
    ScreenMessage::say(world(),
                       "Saved as my level " + std::to_string(number) + ": " + file.string());
}

}  // namespace cw
