#pragma once
#include <vector>

#include "Scripts/SolutionFigures.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/Template.h"

namespace cw {

class GameObject;

// Runs the player's program: gathers the units once per run, sorts them by sequence number,
// checks the numbering, then lets them act one at a time, continuously (wrapping to the first
// after the last) or step by step. Between two actions the generator refills and the collector
// empties. The first error halts the run for good: one alert, then Logic switches itself off,
// which drops its bus handlers. Lives on the level's main camera object.
class Logic : public Component {
public:
    std::vector<Ref<GameObject>> UnitsArray;
    int CurrentUnit = 0;
    bool onPlay = false;
    bool onStepPlay = false;
    bool isActive = false;
    bool Error = false;
    bool SeqError = false;
    int Step = 0;
    Ref<GameObject> Generator;
    Ref<GameObject> Collector;
    TemplatePtr CollisionAlert;
    TemplatePtr SeqAlert;
    int Cycles = 0;     // unit actions finished in this run
    float RunTime = 0;  // seconds of game time since the run started

    static void declare(TypeBuilder<Logic>& t);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void Play();
    void StepPlay();
    void UnitStop();
    void ErrorStop();

    // What the run has cost so far.
    SolutionFigures figures() const;

private:
    void CreateUnitsArray();
    void ErrorCheck();
    void sendToCurrent(const char* message);
    void switchOffEditing();
};

}  // namespace cw
