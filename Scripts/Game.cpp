/*
 * Joins the game to the runtime in three separate parts: component classes go into the Registry,
 * layer rules go into the physics, and scene names are resolved by the function that
 * makeSceneSource returns. The first two are plain set-up calls. The scene function works later,
 * once per requested name, and chooses between the scene builders and the scene files by testing
 * that name in a fixed order. It builds from the content, store and folder it was given at the
 * start.
 */
#include "Scripts/Game.h"

#include "Scripts/BinaryCell.h"
#include "Scripts/Block.h"
#include "Scripts/Cam.h"
#include "Scripts/CameraFitToScreen.h"
#include "Scripts/CanvasCameraSelect.h"
#include "Scripts/Collector.h"
#include "Scripts/Controls.h"
#include "Scripts/CounterInt.h"
#include "Scripts/Drag.h"
#include "Scripts/Drop.h"
#include "Scripts/FPS.h"
#include "Scripts/GameManager.h"
#include "Scripts/Generator.h"
#include "Scripts/HintManager.h"
#include "Scripts/HolderLine.h"
#include "Scripts/KeyControls.h"
#include "Scripts/Layer.h"
#include "Scripts/LevelButton.h"
#include "Scripts/LevelCompleteText.h"
#include "Scripts/LevelEditor.h"
#include "Scripts/LevelPartsManager.h"
#include "Scripts/LevelScene.h"
#include "Scripts/LevelSelection.h"
#include "Scripts/LineRendererSwapper.h"
#include "Scripts/LockRotation.h"
#include "Scripts/Logic.h"
#include "Scripts/MachineClipboard.h"
#include "Scripts/MainMenu.h"
#include "Scripts/MenuIcons.h"
#include "Scripts/Modules.h"
#include "Scripts/Mover.h"
#include "Scripts/PaletteTips.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/PointGizmo.h"
#include "Scripts/ProgressBar.h"
#include "Scripts/Pusher.h"
#include "Scripts/RP.h"
#include "Scripts/Rotator.h"
#include "Scripts/SaveLoad.h"
#include "Scripts/ScreenMessage.h"
#include "Scripts/SoundManager.h"
#include "Scripts/SoundMenu.h"
#include "Scripts/Spinner.h"
#include "Scripts/StoreNotice.h"
#include "Scripts/Swapper.h"
#include "Scripts/Switcher.h"
#include "Scripts/TXT.h"
#include "Scripts/Tut_Level3.h"
#include "Scripts/TutorialPointer.h"
#include "Scripts/Tutorial_1.h"
#include "Scripts/Tutorial_2.h"
#include "Scripts/Tutorial_3.h"
#include "Scripts/UndoButtons.h"
#include "Scripts/UndoHistory.h"
#include "Scripts/UnitMenu.h"
#include "Scripts/UnitMenu_tut.h"
#include "platform/content/Content.h"

namespace cw {

namespace {

// Skips a class the Registry already has, so a repeated registerGameComponents() adds nothing
// twice.
template <class T>
void add(const char* name) {
    if (!Registry::has<T>()) Registry::add<T>(name);
}

// Gives the layers' own numbers, in the order written, because the query order takes a list of
// layers and not a mask.
std::vector<int> numbers(std::initializer_list<Layer> layers) {
    std::vector<int> out;
    for (Layer l : layers) out.push_back(static_cast<int>(l));
    return out;
}

}  // namespace

// The query order matters where one query's mask spans several layers: a unit standing on a board
// cell is then found before the cell. Gesture::spotFor asks for the cell and its occupant with
// separate masks and does not depend on it. In a contact rule the first value is a layer's number
// and the second the mask of the layers it hears, so a component that is to react to contacts on
// another layer needs a rule for that layer here.
void configurePhysics(Physics& physics) {
    // What the player means to press lies on top of the board.
    physics.setQueryOrder(numbers({Layer::Button, Layer::Icon, Layer::Unit, Layer::Cell}),
                          numbers({Layer::BoardCell}));
    // Units, cells and obstacles are what hears contacts, each with its collision mask, and
    // the lessons' trigger areas (out of the queries' way) hear the units placed on them;
    // contacts between anything else would reach no one.
    physics.setContactRules({{static_cast<int>(Layer::Unit), kUnitCollisions},
                             {static_cast<int>(Layer::Cell), kCellCollisions},
                             {static_cast<int>(Layer::Obstacle), kCellCollisions},
                             {static_cast<int>(Layer::IgnoreQuery), mask({Layer::Unit})}});
}

// Each class goes in under its own C++ name. A new component class needs its line here to be
// registered with the others.
void registerGameComponents() {
    add<Logic>("Logic");
    add<CounterInt>("CounterInt");
    add<BinaryCell>("BinaryCell");
    add<Block>("Block");
    add<Generator>("Generator");
    add<Collector>("Collector");
    add<Pusher>("Pusher");
    add<Rotator>("Rotator");
    add<Mover>("Mover");
    add<Spinner>("Spinner");
    add<RP>("RP");
    add<Switcher>("Switcher");
    add<Swapper>("Swapper");
    add<LineRendererSwapper>("LineRendererSwapper");
    add<HolderLine>("HolderLine");
    add<LockRotation>("LockRotation");
    add<PointGizmo>("PointGizmo");
    add<GameManager>("GameManager");
    add<Modules>("Modules");
    add<Drop>("Drop");
    add<Drag>("Drag");
    add<UnitMenu>("UnitMenu");
    add<SaveLoad>("SaveLoad");
    add<ProgressBar>("ProgressBar");
    add<LevelCompleteText>("LevelCompleteText");
    add<PlayMenu>("PlayMenu");
    add<MenuIcons>("MenuIcons");
    add<SoundManager>("SoundManager");
    add<UndoHistory>("UndoHistory");
    add<UndoButtons>("UndoButtons");
    add<KeyControls>("KeyControls");
    add<PaletteTips>("PaletteTips");
    add<Tutorial_1>("Tutorial_1");
    add<Tutorial_2>("Tutorial_2");
    add<Tutorial_3>("Tutorial_3");
    add<UnitMenu_tut>("UnitMenu_tut");
    add<Tut_Level3>("Tut_Level3");
    add<TXT>("TXT");
    add<Controls>("Controls");
    add<TutorialPointer>("TutorialPointer");
    add<MainMenu>("MainMenu");
    add<LevelPartsManager>("LevelPartsManager");
    add<LevelButton>("LevelButton");
    add<StoreNotice>("StoreNotice");
    add<HintManager>("HintManager");
    add<Cam>("Cam");
    add<SoundMenu>("SoundMenu");
    add<CameraFitToScreen>("CameraFitToScreen");
    add<CanvasCameraSelect>("CanvasCameraSelect");
    add<FPS>("FPS");
    add<MachineClipboard>("MachineClipboard");
    add<ScreenMessage>("ScreenMessage");
    add<LevelEditor>("LevelEditor");
}

// "Level_<n>" is built from its level file, the selection from its table, "Editor" from the
// level being made in the store, "MyLevel_<n>" from the player's own level file; every other
// scene is a scene file.
SceneSource makeSceneSource(Content& content, Store* store, const PlayerFolder* folder) {
    // The returned function holds `content` by reference and `store` and `folder` as plain
    // pointers, so whatever is passed must outlive it. The tests run from top to bottom and the
    // first match wins.
    return [&content, store, folder](const std::string& name) {
        if (LevelScene::levelNumber(name)) return LevelScene(content).buildScene(name);
        // A null `folder` is passed on as it is; the selection is built by this branch either way.
        if (name == GameManager::kSelectionScene) return LevelSelection(content, folder).build();
        // Without a store this test fails and the editor's name falls through to the scene files.
        if (store && name == LevelEditor::kSceneName)
            return LevelEditor::buildScene(content, *store);
        // Both the number and the folder are needed: "MyLevel_7" with no folder also goes on to
        // content.loadScene.
        if (auto mine = LevelEditor::myLevelNumber(name); mine && folder)
            return LevelEditor::buildMyLevel(content, *folder, *mine);
        return content.loadScene(name);
    };
}

}  // namespace cw
