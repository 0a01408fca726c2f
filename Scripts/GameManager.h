#pragma once
#include "Scripts/Layer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

#include <string>

namespace cw {

class Camera;
class Collider;
class GameObject;

// The flow between scenes, on the one object tagged "GameManager" that the first scene
// ("Boot") makes and every scene change keeps. It starts the game, takes the taps on the
// selection screen, runs the fade that covers each change between the selection and a level
// (the "FadeLoadScene" clip calls FadeStart, FadeSceneLoad and FadeFinish on unscaled time),
// and hands the screen to a level's camera when the level starts.
//
// Its two static flags are the input gates every press handler reads: `_onFade` while a fade
// covers a scene change, and `isGameOnPause` while the in-game menu is open.
class GameManager : public Component {
public:
    static constexpr const char* kSelectionScene = "LevelPartsManager";
    // Levels whose boards are not kept from one start of the game to the next (the tutorials).
    static constexpr int kFreshLevels[] = {1, 2, 32};
    static constexpr int kStartingHintPoints = 6;

    int LevelButtonLayer = mask({Layer::Selection});
    Ref<Collider> Tap1;
    Vec2 Pos;
    Ref<Camera> cam;
    bool _Reset = false;  // the next level start is a reset: leave the board empty
    // Per thread, like the event bus: each world's gates are its own thread's.
    static inline thread_local bool _onFade = false;
    bool _inGame = false;
    int SelectedScene = 0;
    Ref<GameObject> SoundMenu;       // the in-game menu window, inactive until opened
    Ref<GameObject> MainMenuButton;  // the selection screen's menu button
    Ref<GameObject> FrameRate;       // the frame-rate label, off unless asked for
    static inline thread_local bool isGameOnPause = false;

    static void declare(TypeBuilder<GameManager>& t);
    // The scene of level n: "Level_" and its number; past LevelEditor::kMyLevelBase, the
    // player's own level "MyLevel_" and n - kMyLevelBase.
    static std::string levelScene(int level);

    void awake() override;
    void update() override;

    // What a tap on an open level button does: choose the level and start the fade.
    void EnterLevel(int level);
    // What a tap on the selection's "New level" does: the fade into the editor.
    void EnterEditor();
    void SwitchCamera();
    void LoadScene(int level);
    void FadeStart();
    void FadeSceneLoad();
    void FadeFinish();

private:
    void press();
    // Desktop keys: Escape opens and closes the in-game menu, F the frame rate; on the
    // selection, Left and Right or the wheel change part.
    void keys();
    void stepPart(int by);
    void switchCamera(bool on);
    void switchMainMenu(bool on);
    void enterScene(std::string name);

    std::string sceneToLoad_;  // what the fade loads out of the selection
};

}  // namespace cw
