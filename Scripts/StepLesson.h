#pragma once
#include "Scripts/Drag.h"
#include "Scripts/MenuIcons.h"
#include "Scripts/PlayMenu.h"
#include "Scripts/TutorialFrame.h"
#include "Scripts/UnitContract.h"
#include "platform/core/Template.h"

namespace cw {

// A tutorial run as a step machine (Tutorial_2, Tutorial_3): `TutorialStep` says which single
// action comes next and `CurrentLayer` is the mask its taps query (0: taps hit nothing). The
// lesson makes the unit menu itself, from `Self::kMenuTemplate`, keeps its own tap handling
// (the component `Menu`) switched off and acts for it; at the end it makes the play bar again
// and starts the run itself, with no board save and no run-start event.
template <class Self, class Menu>
class StepLesson : public TutorialFrame<Self> {
public:
    int PlayMenuLayer = mask({Layer::Button});  // play-bar and unit-menu buttons
    int UnitLayer = mask({Layer::Unit});        // placed units
    int CurrentLayer = 0;
    int TutorialStep = 0;
    TemplatePtr UnitMenu1, PlayMenu;
    Ref<GameObject> CurrentSelectedUnit, UM, PM;

    void awake() override {
        TutorialFrame<Self>::awake();
        CurrentLayer = 0;
        UnitMenu1 = UnitContract::loadTemplate(this->world(), Self::kMenuTemplate);
        PlayMenu = UnitContract::loadTemplate(this->world(), "Prefabs/PlayMenu");
    }

protected:
    static void declareSteps(TypeBuilder<Self>& t) {
        TutorialFrame<Self>::declareFrame(t, 9);
        t.template field<int>("PlayMenuLayer", &Self::PlayMenuLayer)
            .template field<int>("UnitLayer", &Self::UnitLayer)
            .template field<int>("TutorialStep", &Self::TutorialStep);
    }

    // The tapped unit selected and shown in a passive unit menu in place of the play bar.
    void openMenu(GameObject& unit) {
        EventManager::onPlaySound.raise("Select");
        unit.sendMessage("Select");
        CurrentSelectedUnit = &unit;
        if (GameObject* bar = this->world().findByName("PlayMenu")) bar->destroy();
        if (!UnitMenu1) return;
        UM = &this->world().instantiate(*UnitMenu1);
        aimMenu(unit);
    }
    // The menu shows that unit; its own handling stays off.
    void aimMenu(GameObject& unit) {
        Menu* menu = menuComponent();
        if (!menu) return;
        menu->setEnabled(true);
        menu->CurrentSelected = &unit;
        UM->sendMessage("Init");
        menu->setEnabled(false);
    }
    Menu* menuComponent() const { return UM ? UM->template getComponent<Menu>() : nullptr; }

    // The unit menu closed and the play bar back.
    void closeMenu() {
        EventManager::onPlaySound.raise("PlayMenuOpen");
        if (GameObject* unit = CurrentSelectedUnit.get()) unit->sendMessage("Deselect");
        if (GameObject* menu = UM.get()) menu->destroy();
        PM = Drag::createPlayBar(this->world(), PlayMenu);
    }

    // The run started as the Play button would, with every play button switched off after.
    void startRun() {
        auto* icons = PM ? PM->template getComponent<MenuIcons>() : nullptr;
        if (icons) UnitContract::show(icons->PlayButton_active, true);
        if (GameObject* camera = this->world().findWithTag("MainCamera"))
            camera->sendMessage("Play");
        for (const char* button : TutorialParts::kPlayButtons)
            TutorialParts::switchCollider(this->world(), button, false);
        this->template switchOnCamera<cw::PlayMenu>(true);
    }
};

}  // namespace cw
