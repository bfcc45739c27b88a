#pragma once

#include "game/dialogs/Dialog.h"

namespace Game
{
    class ButtonWidget;
    class LabelWidget;
    class PlayerComponent;

    // The pause menu of a running game: a short report on the world and the player, and buttons to
    // go on playing, to save and leave for the world list, and for more (the controls pages of the
    // devices in use). A new one is made each time the menu opens; the report is taken then.
    class GameMenuDialog : public Dialog
    {
    public:
        static constexpr const char* LayoutName = "Dialogs/GameMenuDialog";

        explicit GameMenuDialog(PlayerComponent& player);

        LabelWidget& ReportLabel() const { return *reportLabel; }

        void Update() override;

    private:
        PlayerComponent* player;
        LabelWidget* reportLabel;
        ButtonWidget* resumeButton;
        ButtonWidget* quitButton;
        ButtonWidget* moreButton;
    };
} // namespace Game
